#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace Brannox {

// The values a note's rich text carries in its attribute runs, as its archive stores them.
// They are plain data: the editor turns them into fonts, colours and layouts.

/// A font by name and point size; `flags` is kept as read.
struct TextFont
{
    QString name;
    double size = 0;
    qint64 flags = 16;

    friend bool operator==(const TextFont&, const TextFont&) = default;
};

/// A colour as stored: components in an RGB or grey colour space, or a named catalogue colour.
struct TextColor
{
    enum Space : qint64
    {
        calibratedRgb = 1,
        deviceRgb = 2,
        calibratedWhite = 3,
        deviceWhite = 4,
        catalog = 6,
    };

    qint64 colorSpace = calibratedRgb;
    /// Red, green, blue for the RGB spaces; white for the grey ones.
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    QString catalogName;
    QString colorName;

    static TextColor rgb(double red, double green, double blue, double alpha = 1)
    {
        return TextColor{calibratedRgb, red, green, blue, alpha, {}, {}};
    }

    friend bool operator==(const TextColor&, const TextColor&) = default;
};

/// A list a paragraph belongs to, by its marker format ("{disc}", "{decimal}.").
struct TextList
{
    QString markerFormat;
    qint64 options = 0;

    friend bool operator==(const TextList&, const TextList&) = default;
};

struct ParagraphStyle
{
    /// Natural alignment.
    static constexpr qint64 naturalAlignment = 4;

    qint64 alignment = naturalAlignment;
    double headIndent = 0;
    double firstLineHeadIndent = 0;
    double tailIndent = 0;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double paragraphSpacingBefore = 0;
    bool allowsTighteningForTruncation = false;
    QList<TextList> textLists;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

/// A list marker drawn as text ("• ", "– ", "3. "); `textTag` carries the item number.
struct TextAttachmentCell
{
    QString text;
    qint64 textTag = 0;
    /// None: the regular system font at the system size.
    std::optional<TextFont> textFont;

    friend bool operator==(const TextAttachmentCell&, const TextAttachmentCell&) = default;
};

/// A to-do item's check circle.
struct TodoAttachmentCell
{
    bool checked = false;
    /// None: the accent colour.
    std::optional<TextColor> color;
    std::optional<TextFont> textFont;

    friend bool operator==(const TodoAttachmentCell&, const TodoAttachmentCell&) = default;
};

/// The object behind an attachment character (U+FFFC): one of the two marker cells, or none.
struct TextAttachment
{
    std::variant<std::monostate, TextAttachmentCell, TodoAttachmentCell> cell;

    friend bool operator==(const TextAttachment&, const TextAttachment&) = default;
};

/// A link attribute's address, kept as the text it was stored with.
struct TextLink
{
    QString address;

    friend bool operator==(const TextLink&, const TextLink&) = default;
};

struct TextAttributeValue;
using TextAttributeList = QList<TextAttributeValue>;
using TextAttributeMap = QMap<QString, TextAttributeValue>;

/// One attribute's value. Numbers keep their stored kind (integer, real or Boolean).
struct TextAttributeValue
{
    using Variant =
        std::variant<QString, qint64, double, bool, QByteArray, TextLink, TextFont, TextColor,
                     ParagraphStyle, TextList, TextAttachment, TextAttributeList, TextAttributeMap>;
    Variant value;

    TextAttributeValue() = default;
    template<typename T>
    requires std::is_constructible_v<Variant, T&&> &&
        (!std::is_same_v<std::remove_cvref_t<T>, TextAttributeValue>)TextAttributeValue(T&& v)
        : value(std::forward<T>(v))
    {}

    template<typename T>
    const T* get() const
    {
        return std::get_if<T>(&value);
    }

    friend bool operator==(const TextAttributeValue& a, const TextAttributeValue& b);
};

/// Attribute names to values, in name order (the order they are archived in).
using TextAttributes = QMap<QString, TextAttributeValue>;

} // namespace Brannox
