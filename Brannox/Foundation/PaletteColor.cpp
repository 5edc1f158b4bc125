/*
 * Maps each palette case to its display title and named colour resource through one table, indexed
 * by the enum's underlying value.
 */
#include "Brannox/Foundation/PaletteColor.h"

namespace Brannox {

namespace {

struct PaletteTraits
{
    const char* title;
    const char* resource;
};

// In case order.
constexpr std::array<PaletteTraits, 6> paletteTraits = {{
    {"Yellow", "AppYellow"},
    {"Red", "AppRed"},
    {"Pink", "AppPink"},
    {"Cyan", "AppCyan"},
    {"Green", "AppGreen"},
    {"White", "AppWhite"},
}};

} // namespace

QString title(PaletteColor color)
{
    // `color` must be one of the six cases: std::array indexing is unchecked. For example, appRed
    // is 1, which gives "Red".
    return QString::fromLatin1(paletteTraits[static_cast<std::size_t>(color)].title);
}

ColorResource colorResource(PaletteColor color)
{
    return ColorResource{
        QString::fromLatin1(paletteTraits[static_cast<std::size_t>(color)].resource)};
}

QColor platformColor(PaletteColor color)
{
    // Resolution is left to ColorResource::color on every call, so nothing is cached here.
    return colorResource(color).color();
}

} // namespace Brannox
