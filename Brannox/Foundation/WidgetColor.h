#pragma once

#include "Brannox/Foundation/PaletteColor.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace Brannox {

/// A widget's colour: one of the palette colours or a custom colour. Persisted as its text form:
/// the palette raw value, or six upper-case hexadecimal digits (empty when the custom colour
/// cannot be written). Two colours are equal when they write the same text.
class WidgetColor
{
public:
    static WidgetColor palette(PaletteColor color);
    static WidgetColor raw(const QColor& color);

    bool isPalette() const { return std::holds_alternative<PaletteColor>(m_value); }
    bool isCustom() const { return !isPalette(); }
    std::optional<PaletteColor> paletteColor() const;

    /// The palette colour resolved for the current appearance, or the custom colour as stored.
    QColor color() const;

    /// The text form.
    QString rawValue() const;
    /// Reads a palette raw value, "r,g,b[,a]" on the 0-to-1 scale, or hexadecimal
    /// ("#RRGGBB", "RRGGBBAA"; other lengths take the low 24 bits).
    static std::optional<WidgetColor> fromRaw(QStringView text);

    friend bool operator==(const WidgetColor& a, const WidgetColor& b)
    {
        return a.rawValue() == b.rawValue();
    }

private:
    explicit WidgetColor(std::variant<PaletteColor, QColor> value);

    std::variant<PaletteColor, QColor> m_value;
};

/// The colour in sRGB, components clamped to 0..1; none for an invalid colour.
std::optional<QColor> correctColor(const QColor& color);

/// True when red, green and blue of both colours (in sRGB) each differ by less than 0.1;
/// alpha is not compared.
bool isSimilar(const QColor& a, const QColor& b);

/// Six upper-case hexadecimal digits of a colour in sRGB, each channel rounded from single
/// precision; empty for an invalid colour.
QString hexText(const QColor& color);

} // namespace Brannox
