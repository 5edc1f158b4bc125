/*
 * Converts between a character's attribute map and the Qt formats the editor draws with.
 * `charFormat` stores the map in the format and derives font, colour, underline, link and marker
 * object type from it. `attributes` reads the map back and replaces a to-do marker's stored
 * checked flag with the live shared state. `blockFormat` turns a paragraph style into block
 * margins, indents, line height and alignment, with non-finite numbers read as zero.
 */
#include "Brannox/Notes/NoteTextFormat.h"

#include "Brannox/Notes/AttributedText.h"
#include "Brannox/Notes/NotesFonts.h"

#include <cmath>

namespace Brannox::NoteTextFormat {

namespace {

// Returns null when the key is absent; otherwise whatever the stored value's `get<T>` gives.
template<typename T>
const T* value(const TextAttributes& attributes, QLatin1StringView key)
{
    const auto it = attributes.constFind(key);
    return it == attributes.cend() ? nullptr : it->get<T>();
}

} // namespace

TextAttributes attributes(const QTextFormat& format)
{
    const QVariant stored = format.property(attributesProperty);
    if (!stored.isValid())
        return {};
    TextAttributes result = stored.value<TextAttributes>();
    // The shared state can be toggled without an edit, so it overrides the checked flag stored in
    // the map.
    if (const TodoStatePointer state = todoState(format)) {
        auto it = result.find(AttributedText::attachmentKey);
        if (it != result.end()) {
            if (const TextAttachment* attachment = it->get<TextAttachment>()) {
                if (const auto* todo = std::get_if<TodoAttachmentCell>(&attachment->cell)) {
                    TodoAttachmentCell cell = *todo;
                    cell.checked = state->checked;
                    *it = TextAttachment{cell};
                }
            }
        }
    }
    return result;
}

TodoStatePointer todoState(const QTextFormat& format)
{
    const QVariant state = format.property(todoStateProperty);
    return state.isValid() ? state.value<TodoStatePointer>() : nullptr;
}

QTextCharFormat charFormat(const TextAttributes& attributes, const QTextFormat& previous)
{
    QTextCharFormat format;
    format.setProperty(attributesProperty, QVariant::fromValue(attributes));
    const TextFont textFont = effectiveFont(attributes);
    // `FontPropertiesAll` makes the note's font replace every font property, not only those that
    // differ.
    format.setFont(NotesFonts::qtFont(textFont), QTextCharFormat::FontPropertiesAll);
    if (const TextColor* color = value<TextColor>(attributes, AttributedText::colorKey))
        format.setForeground(qtColor(*color));
    format.setFontUnderline(isOne(attributes, underlineKey));
    format.setFontStrikeOut(isOne(attributes, strikethroughKey));
    // A structured link is also underlined and, without its own colour attribute, drawn in the
    // default link colour; a plain string link below gets only the anchor.
    if (const TextLink* link = value<TextLink>(attributes, AttributedText::linkKey)) {
        format.setAnchor(true);
        format.setAnchorHref(link->address);
        format.setFontUnderline(true);
        if (!attributes.contains(AttributedText::colorKey))
            format.setForeground(QColor(0, 0x66, 0xd6));
    } else if (const QString* link = value<QString>(attributes, AttributedText::linkKey)) {
        format.setAnchor(true);
        format.setAnchorHref(*link);
    }
    if (const TextAttachment* marker = attachment(attributes)) {
        if (std::holds_alternative<TextAttachmentCell>(marker->cell)) {
            format.setObjectType(textMarkerObject);
        } else if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker->cell)) {
            format.setObjectType(todoMarkerObject);
            // Reusing the previous format's state keeps a marker's tick across a restyle. For
            // example, a ticked marker that is made bold stays ticked.
            TodoStatePointer state = todoState(previous);
            if (!state)
                state = std::make_shared<TodoState>(TodoState{todo->checked});
            format.setProperty(todoStateProperty, QVariant::fromValue(state));
        }
        // Only marker objects get bottom alignment here.
        if (format.objectType() != QTextFormat::NoObject)
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    }
    return format;
}

QTextCharFormat loneObjectFormat(QTextCharFormat format)
{
    format.setProperty(loneObjectProperty, true);
    format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return format;
}

QTextCharFormat withoutLoneObject(QTextCharFormat format)
{
    format.clearProperty(loneObjectProperty);
    // The alignment set by `loneObjectFormat` is cleared together with its flag.
    format.clearProperty(QTextFormat::TextVerticalAlignment);
    return format;
}

std::optional<TextFont> font(const TextAttributes& attributes)
{
    if (const TextFont* font = value<TextFont>(attributes, AttributedText::fontKey))
        return *font;
    return std::nullopt;
}

TextFont effectiveFont(const TextAttributes& attributes)
{
    return font(attributes).value_or(NotesFonts::defaultFont());
}

std::optional<QString> namedStyle(const TextAttributes& attributes)
{
    if (const QString* name = value<QString>(attributes, AttributedText::namedStyleKey))
        return *name;
    return std::nullopt;
}

ParagraphStyle paragraphStyle(const TextAttributes& attributes)
{
    if (const ParagraphStyle* style =
            value<ParagraphStyle>(attributes, AttributedText::paragraphStyleKey))
        return *style;
    return {};
}

bool hasParagraphStyle(const TextAttributes& attributes)
{
    return value<ParagraphStyle>(attributes, AttributedText::paragraphStyleKey) != nullptr;
}

const TextAttachment* attachment(const TextAttributes& attributes)
{
    return value<TextAttachment>(attributes, AttributedText::attachmentKey);
}

bool hasAttachment(const TextAttributes& attributes)
{
    return attachment(attributes) != nullptr;
}

bool isOne(const TextAttributes& attributes, QLatin1StringView key)
{
    const qint64* number = value<qint64>(attributes, key);
    // Only the integer 1 counts; for example, 2, or 1 stored as a double, gives false.
    return number && *number == 1;
}

QColor qtColor(const TextColor& color)
{
    // Each component is clamped to [0, 1], and NaN or infinity becomes 0.
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    switch (color.colorSpace) {
    case TextColor::calibratedWhite:
    case TextColor::deviceWhite:
        // The white colour spaces use the red component as the grey level for all three channels.
        return QColor::fromRgbF(float(unit(color.red)), float(unit(color.red)),
                                float(unit(color.red)), float(unit(color.alpha)));
    case TextColor::catalog:
        // Among catalog colours only the name "linkColor" gets its own colour; every other name
        // draws black.
        if (color.colorName == u"linkColor")
            return QColor(0, 0x66, 0xd6);
        return QColor(Qt::black);
    default:
        return QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)),
                                float(unit(color.blue)), float(unit(color.alpha)));
    }
}

QTextBlockFormat blockFormat(const ParagraphStyle& style, QTextBlockFormat base)
{
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    // A negative head indent gives a zero margin. The text indent is relative to the margin: head
    // indent 20 with first-line indent 0 gives margin 20 and text indent -20.
    base.setLeftMargin(std::max(0.0, finite(style.headIndent)));
    base.setTextIndent(finite(style.firstLineHeadIndent) - base.leftMargin());
    base.setTopMargin(std::max(0.0, finite(style.paragraphSpacingBefore)));
    base.setBottomMargin(std::max(0.0, finite(style.paragraphSpacing)));
    // A non-positive or non-finite line spacing falls back to single height.
    if (style.lineSpacing > 0 && std::isfinite(style.lineSpacing))
        base.setLineHeight(style.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    else
        base.setLineHeight(0, QTextBlockFormat::SingleHeight);
    // Left, right, centre, justified, natural.
    switch (style.alignment) {
    case 1:
        base.setAlignment(Qt::AlignRight);
        break;
    case 2:
        base.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        base.setAlignment(Qt::AlignJustify);
        break;
    case 0:
        // `AlignAbsolute` keeps this case on the left in right-to-left text, while plain
        // `AlignLeft` in the default case follows the text's direction in Qt.
        base.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    default:
        base.setAlignment(Qt::AlignLeft);
    }
    return base;
}

} // namespace Brannox::NoteTextFormat
