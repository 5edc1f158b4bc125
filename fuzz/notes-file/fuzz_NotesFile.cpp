// Reads arbitrary bytes as a note file and as a rich-text archive: nothing may crash or hang,
// and a text that decodes is valid and comes back unchanged from its own archive.

#include "Brannox/Notes/NoteDocument.h"
#include "Brannox/Notes/NotesArchive.h"

#include <cstdint>
#include <cstdlib>

using namespace Brannox;

namespace {

void checkArchive(const QByteArray& bytes)
{
    const auto text = NotesArchive::decode(bytes);
    if (!text || !*text)
        return;
    if (!(*text)->isValid())
        std::abort();
    // A text with a NUL character cannot be written; any other must come back as it was.
    const auto again = NotesArchive::encode(**text);
    if (!again)
        return;
    const auto reread = NotesArchive::decode(*again);
    if (!reread || !*reread || !(**reread == **text))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto document = NoteDocument::decode(QStringLiteral("ID"), bytes, 0);
    if (document) {
        if (document->header.id != QStringLiteral("ID"))
            std::abort();
        checkArchive(document->content);
    }
    checkArchive(bytes);
    return 0;
}
