#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <memory>
#include <optional>

namespace Brannox {

/// How the notes editor keeps a note's attributes in a `QTextDocument`. Every character's
/// format holds its attribute map (the one the archive stores) and the display values made
/// from it; edits change the map and make the format again, so nothing is lost on the way
/// through the editor. A marker (a list item's first character, U+FFFC) is an object of one of
/// the two marker types; a paragraph's layout follows the paragraph style of its first
/// character.
namespace NoteTextFormat {

enum ObjectType : int
{
    textMarkerObject = QTextFormat::UserObject + 1,
    todoMarkerObject = QTextFormat::UserObject + 2,
};

enum Property : int
{
    /// The character's `TextAttributes`.
    attributesProperty = QTextFormat::UserProperty + 1,
    /// A to-do marker's check state (`TodoStatePointer`), shared by the format's copies so a
    /// toggle changes what is shown without an edit (and so without an undo step).
    todoStateProperty = QTextFormat::UserProperty + 2,
    /// On the format of the character that closes a block (Qt's block separator, whose format
    /// is the next block's character format): the line break it stands for when that is not a
    /// line feed ("\r\n", U+FDD0). It rides with that character, so an edit beside it, a
    /// deletion that joins two paragraphs and an undo keep each line break where it stands.
    separatorProperty = QTextFormat::UserProperty + 3,
    /// On a U+FFFC that is no marker: keeps it in a fragment of its own. The Quick text view
    /// draws a fragment that holds one as an object and none of its text.
    loneObjectProperty = QTextFormat::UserProperty + 4,
};

/// The format of a U+FFFC that is no marker: apart from the characters beside it, and aligned
/// to the line's bottom, where it stands as high as its font's line without raising the line.
QTextCharFormat loneObjectFormat(QTextCharFormat format);
/// The same format for a character that is not such a U+FFFC.
QTextCharFormat withoutLoneObject(QTextCharFormat format);

inline constexpr QLatin1StringView underlineKey{"NSUnderline"};
inline constexpr QLatin1StringView strikethroughKey{"NSStrikethrough"};

struct TodoState
{
    bool checked = false;
};
using TodoStatePointer = std::shared_ptr<TodoState>;

/// The attributes a format holds, a to-do marker's current check state included.
TextAttributes attributes(const QTextFormat& format);
/// A character's format for the attributes. A to-do marker keeps the check state of
/// `previous` when that is a to-do marker too (a restyled marker is the same marker).
QTextCharFormat charFormat(const TextAttributes& attributes, const QTextFormat& previous = {});
TodoStatePointer todoState(const QTextFormat& format);

std::optional<TextFont> font(const TextAttributes& attributes);
/// The text font, or the font a character without one is drawn in.
TextFont effectiveFont(const TextAttributes& attributes);
/// "NamedStyle" when it is a text.
std::optional<QString> namedStyle(const TextAttributes& attributes);
/// The paragraph style, or the default one.
ParagraphStyle paragraphStyle(const TextAttributes& attributes);
bool hasParagraphStyle(const TextAttributes& attributes);
const TextAttachment* attachment(const TextAttributes& attributes);
// The answer points into the map: never into a temporary one.
const TextAttachment* attachment(const TextAttributes&& attributes) = delete;
bool hasAttachment(const TextAttributes& attributes);
/// True when the attribute is the integer 1 (how underline and strikethrough are written).
bool isOne(const TextAttributes& attributes, QLatin1StringView key);

QColor qtColor(const TextColor& color);
/// A paragraph's layout: the head indent as the left margin, the first line's as a text
/// indent relative to it.
QTextBlockFormat blockFormat(const ParagraphStyle& style, QTextBlockFormat base = {});

} // namespace NoteTextFormat
} // namespace Brannox

Q_DECLARE_METATYPE(Brannox::TextAttributes)
Q_DECLARE_METATYPE(Brannox::NoteTextFormat::TodoStatePointer)
