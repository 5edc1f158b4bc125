#pragma once

#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/RichTextView.h"

#include <QCoreApplication>

namespace Tirvelle::Test {

/// The text as a reader sees it: a text marker as "[• ]", "[3. ]", a to-do as "[ ]" or "[x]".
inline QString shown(const Brannox::AttributedText& text)
{
    using namespace Brannox;
    QString out;
    qsizetype offset = 0;
    for (const TextRun& run : text.runs()) {
        const QString piece = text.string().mid(offset, run.length);
        offset += run.length;
        const TextAttachment* marker = NoteTextFormat::attachment(run.attributes);
        for (QChar c : piece) {
            if (c != AttributedText::attachmentCharacter || !marker) {
                out += c;
            } else if (const auto* cell = std::get_if<TextAttachmentCell>(&marker->cell)) {
                out += u'[' + cell->text + u']';
            } else if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker->cell)) {
                out += todo->checked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            }
        }
    }
    return out;
}

inline QString shown(const Brannox::RichTextView& view)
{
    return shown(view.text());
}

/// Types the characters one at a time, letting the event loop turn after each as keys do.
inline void type(Brannox::RichTextView& view, const QString& text)
{
    for (QChar c : text) {
        if (c == u'\n')
            view.insertNewline();
        else
            view.insertText(QString(c));
        QCoreApplication::processEvents();
    }
}

} // namespace Tirvelle::Test
