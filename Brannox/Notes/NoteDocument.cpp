/*
 * Writes a note as its header's records followed by one content record, and reads the content back
 * by walking the file's tag, length and value records. `decode` runs the header pass and then the
 * content pass over the same bytes, so a header error is reported before any content error. A
 * decoded document has an empty path.
 */
#include "Brannox/Notes/NoteDocument.h"

#include "Brannox/Foundation/BinaryReader.h"
#include "Brannox/Notes/NoteRecords.h"

namespace Brannox {

QByteArray NoteDocument::serialized() const
{
    // The writer starts out holding the header's bytes, so the content record is appended after
    // them.
    BinaryWriter writer(header.serialized());
    NoteRecords::append(writer, NoteRecords::content, content);
    return writer.data();
}

std::expected<QByteArray, QString> NoteDocument::decodeContent(const QByteArray& file)
{
    BinaryReader reader(file);
    while (!reader.isEnd()) {
        const auto tag = reader.scan<qint64>();
        // When the tag could not be read, `length` carries the tag's error, so the one check below
        // covers both reads.
        const auto length = tag ? reader.scan<qint64>() : std::unexpected(tag.error());
        if (!length)
            return std::unexpected(NoteRecords::indexOfBound());
        // The first content record found is returned; any later content record is never looked at.
        if (*tag == NoteRecords::content) {
            const auto bytes = reader.scanByteArray(*length);
            if (!bytes)
                return std::unexpected(NoteRecords::indexOfBound());
            return *bytes;
        }
        // A negative length is refused here: it would move backwards and loop for ever.
        if (!reader.skipBytes(*length))
            return std::unexpected(NoteRecords::indexOfBound());
    }
    // Reached when the records run out without a content record; an empty file ends here at once,
    // since the loop never runs.
    return std::unexpected(NoteRecords::formatError());
}

std::expected<NoteDocument, QString> NoteDocument::decode(const QString& id, const QByteArray& file,
                                                          double now)
{
    auto header = FileHeader::decode(id, file, now);
    if (!header)
        return std::unexpected(header.error());
    auto content = decodeContent(file);
    if (!content)
        return std::unexpected(content.error());
    return NoteDocument{std::move(*header), std::move(*content), QString()};
}

} // namespace Brannox
