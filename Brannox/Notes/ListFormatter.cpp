/*
 * Turns paragraphs into list items and back. A list item is a paragraph whose first character is a
 * single attachment character carrying a marker: a to-do checkbox, a fixed text marker, or a
 * numbered "N. " text. The base ListFormatter inserts, converts and removes that character inside
 * one edit block. It sets the paragraph's head indent to the marker's width, or back to 0. The
 * subclasses only say which markers are theirs (itemValue), build a new one (newMarker) and
 * recognise typed prefixes (typedMarker).
 */
#include "Brannox/Notes/ListFormatter.h"

#include "Brannox/Notes/NoteDocumentText.h"
#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/TextMarkers.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <limits>

namespace Brannox {

namespace {

// The marker at the paragraph's start, when there is one.
std::optional<TextAttachment> markerAt(const QTextDocument* document, int position)
{
    const NoteDocumentText::Range paragraph = NoteDocumentText::paragraphRange(document, position);
    // A position at or past the document's end, such as an empty last paragraph, has no character
    // to carry a marker.
    if (paragraph.start >= NoteDocumentText::length(document))
        return std::nullopt;
    const TextAttributes attributes = NoteDocumentText::attributesAt(document, paragraph.start);
    if (const TextAttachment* marker = NoteTextFormat::attachment(attributes))
        return *marker;
    return std::nullopt;
}

QString paragraphText(const QTextDocument* document, int position)
{
    const NoteDocumentText::Range paragraph = NoteDocumentText::paragraphRange(document, position);
    return NoteDocumentText::text(document, paragraph.start, paragraph.end).string();
}

// Overwrites only the paragraph style and font keys across the whole paragraph, including the
// marker character. Other attributes of each run stay as they were.
void setStyleAndFont(QTextCursor& cursor, int start, const ParagraphStyle& style,
                     const TextFont& font)
{
    const NoteDocumentText::Range paragraph =
        NoteDocumentText::paragraphRange(cursor.document(), start);
    NoteDocumentText::changeAttributes(cursor, paragraph.start, paragraph.end,
                                       [&](TextAttributes attributes) {
                                           attributes[AttributedText::paragraphStyleKey] = style;
                                           attributes[AttributedText::fontKey] = font;
                                           return attributes;
                                       });
}

} // namespace

bool ListFormatter::format(QTextCursor& cursor, int position) const
{
    const QTextDocument* document = cursor.document();
    const int start = NoteDocumentText::paragraphRange(document, position).start;
    // Nothing typed is removed (0). The new marker sees the paragraph start, so a numbered list
    // can look at the paragraph before.
    prependMarker(cursor, start, 0, newMarker(document, start));
    return true;
}

bool ListFormatter::convertTypedMarker(QTextCursor& cursor, int position) const
{
    const QTextDocument* document = cursor.document();
    const auto typed = typedMarker(paragraphText(document, position));
    if (!typed)
        return false;
    const int start = NoteDocumentText::paragraphRange(document, position).start;
    // typed->first is how many typed characters the marker replaces, e.g. 3 for "1. ".
    prependMarker(cursor, start, typed->first, typed->second);
    return true;
}

bool ListFormatter::removeFormat(QTextCursor& cursor, int position) const
{
    QTextDocument* document = cursor.document();
    // Only a paragraph whose marker this formatter recognises is changed; anything else reports
    // false and is left alone.
    if (!itemValue(document, position))
        return false;
    const int start = NoteDocumentText::paragraphRange(document, position).start;
    QTextCursor edit(document);
    // One edit block, so undo restores the marker and its indent in a single step.
    edit.beginEditBlock();
    edit.setPosition(start);
    edit.setPosition(start + 1, QTextCursor::KeepAnchor);
    // The marker is always exactly the paragraph's first character.
    edit.removeSelectedText();
    const NoteDocumentText::Range rest = NoteDocumentText::paragraphRange(document, start);
    // An empty paragraph has no character to read a style from, so it gets the default style.
    ParagraphStyle style =
        rest.length() > 0
            ? NoteTextFormat::paragraphStyle(NoteDocumentText::attributesAt(document, rest.start))
            : ParagraphStyle{};
    style.headIndent = 0;
    setStyleAndFont(edit, start, style, font());
    edit.endEditBlock();
    return true;
}

void ListFormatter::prependMarker(QTextCursor& cursor, int start, int removed,
                                  const TextAttachment& marker) const
{
    QTextDocument* document = cursor.document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    // A typed prefix goes first, so the style below is read from the text that stays.
    if (removed > 0) {
        edit.setPosition(start);
        edit.setPosition(start + removed, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    const NoteDocumentText::Range rest = NoteDocumentText::paragraphRange(document, start);
    // Read before the marker goes in, from the paragraph's first remaining character.
    ParagraphStyle style =
        rest.length() > 0
            ? NoteTextFormat::paragraphStyle(NoteDocumentText::attributesAt(document, rest.start))
            : ParagraphStyle{};
    // Indents wrapped lines by the marker's width, so they line up with the text after it.
    style.headIndent = TextMarkers::width(marker);
    edit.setPosition(start);
    edit.insertText(QString(AttributedText::attachmentCharacter),
                    NoteTextFormat::charFormat({{AttributedText::attachmentKey, marker}}));
    setStyleAndFont(edit, start, style, font());
    edit.endEditBlock();
}

TodoListFormatter::TodoListFormatter(TextFont font, TextColor color)
    : m_font(std::move(font))
    , m_color(std::move(color))
{}

std::optional<qint64> TodoListFormatter::itemValue(const QTextDocument* document,
                                                   int position) const
{
    const auto marker = markerAt(document, position);
    if (!marker)
        return std::nullopt;
    if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker->cell))
        return todo->checked ? 2 : 1;
    return std::nullopt;
}

TextAttachment TodoListFormatter::newMarker(const QTextDocument*, int) const
{
    // Always starts unchecked; the document and position are not needed.
    return TextAttachment{TodoAttachmentCell{false, m_color, m_font}};
}

MarkerListFormatter::MarkerListFormatter(QString marker, QString listMarker, TextFont font)
    : m_marker(std::move(marker))
    , m_listMarker(std::move(listMarker))
    , m_font(std::move(font))
{}

std::optional<qint64> MarkerListFormatter::itemValue(const QTextDocument* document,
                                                     int position) const
{
    const auto marker = markerAt(document, position);
    if (!marker)
        return std::nullopt;
    // Only a text marker showing exactly m_marker belongs to this list; a numbered "3. " marker
    // does not.
    if (const auto* text = std::get_if<TextAttachmentCell>(&marker->cell);
        text && text->text == m_marker)
        return 1;
    return std::nullopt;
}

TextAttachment MarkerListFormatter::newMarker(const QTextDocument*, int) const
{
    // Tag 0: this marker carries no number. A digit list following it therefore starts at 1.
    return TextAttachment{TextAttachmentCell{m_marker, 0, m_font}};
}

std::optional<std::pair<int, TextAttachment>>
MarkerListFormatter::typedMarker(const QString& text) const
{
    qsizetype prefix = 0;
    // m_marker is tried before m_listMarker. Either prefix is replaced by a marker showing
    // m_marker, and the removed length is that prefix's length.
    if (text.startsWith(m_marker))
        prefix = m_marker.size();
    else if (text.startsWith(m_listMarker))
        prefix = m_listMarker.size();
    else
        return std::nullopt;
    return std::pair{int(prefix), newMarker(nullptr, 0)};
}

DigitListFormatter::DigitListFormatter(TextFont font)
    : m_font(std::move(font))
{}

TextAttachment DigitListFormatter::marker(qint64 number) const
{
    // The number is kept both in the text and as the tag, e.g. 12 gives "12. " with tag 12.
    return TextAttachment{
        TextAttachmentCell{QString::number(number) + QStringLiteral(". "), number, m_font}};
}

std::optional<qint64> DigitListFormatter::itemValue(const QTextDocument* document,
                                                    int position) const
{
    static const QRegularExpression pattern(QStringLiteral("^\\d+. "),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const auto marker = markerAt(document, position);
    if (!marker)
        return std::nullopt;
    if (const auto* text = std::get_if<TextAttachmentCell>(&marker->cell);
        text && pattern.match(text->text).hasMatch())
        return text->textTag;
    return std::nullopt;
}

std::optional<qint64> DigitListFormatter::pastedItemNumber(const QString& line) const
{
    static const QRegularExpression pattern(QStringLiteral("^\t\\d+.\t"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // Drops the leading tab and the last two characters: "\t7.\t" gives "7". A value too large for
    // 64 bits gives 1.
    const QString digits = match.captured().mid(1).chopped(2);
    if (digits.isEmpty())
        return 1;
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok ? number : 1;
}

TextAttachment DigitListFormatter::newMarker(const QTextDocument* document, int position) const
{
    qint64 number = 1;
    // position is a paragraph start here, so position - 1 lies in the paragraph before. Its text
    // marker's tag plus one numbers the new item: "3. " gives 4, a bullet with tag 0 gives 1, no
    // marker gives 1.
    if (position > 0) {
        if (const auto previous = markerAt(document, position - 1)) {
            if (const auto* text = std::get_if<TextAttachmentCell>(&previous->cell)) {
                // The largest number repeats rather than wrapping round.
                number = text->textTag == std::numeric_limits<qint64>::max() ? text->textTag
                                                                             : text->textTag + 1;
            }
        }
    }
    return marker(number);
}

std::optional<std::pair<int, TextAttachment>>
DigitListFormatter::typedMarker(const QString& text) const
{
    static const QRegularExpression pattern(QStringLiteral("^\\d+. "),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // "12. " gives "12" and a removed length of 4. Digits that do not fit in 64 bits number the
    // item 1.
    const qint64 number = match.captured().chopped(2).toLongLong(&ok);
    return std::pair{int(match.capturedLength()), marker(ok ? number : 1)};
}

} // namespace Brannox
