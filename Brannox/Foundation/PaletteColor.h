#pragma once

#include "Brannox/Foundation/RawEnum.h"
#include "Brannox/Resources/ColorResource.h"

#include <QColor>

namespace Brannox {

/// The six palette colours a widget can be tinted with; the raw value is the case name.
enum class PaletteColor
{
    appYellow,
    appRed,
    appPink,
    appCyan,
    appGreen,
    appWhite,
};

template<>
struct RawNames<PaletteColor>
{
    static constexpr const char* typeName = "PaletteColor";
    static constexpr std::array<std::u16string_view, 6> names = {
        u"appYellow", u"appRed", u"appPink", u"appCyan", u"appGreen", u"appWhite"};
};

/// "Yellow", "Red", ...: the name shown to the user.
QString title(PaletteColor color);
/// The framework's named colour of the case ("AppYellow", ...).
ColorResource colorResource(PaletteColor color);
/// The named colour resolved for the current appearance.
QColor platformColor(PaletteColor color);

} // namespace Brannox
