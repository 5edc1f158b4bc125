/*
 * Picks a named colour's light or dark variant, depending on whether the given window colour's
 * lightness is below one half.
 */
#include "Brannox/Controls/NamedColor.h"

#include "Brannox/Resources/ColorResource.h"

namespace Brannox {

bool NamedColor::isDark(const QColor& windowColor)
{
    return windowColor.lightnessF() < 0.5f;
}

QColor NamedColor::resolve(const QString& name, const QColor& windowColor)
{
    return ColorResource{name}.color(isDark(windowColor) ? ColorScheme::dark : ColorScheme::light);
}

} // namespace Brannox
