/*
 * Answers which appearance is in effect: an appearance installed with `setCurrent` while it is
 * still alive, else a built-in fallback that reads the application palette. The installed object
 * is held through a `QPointer`, so once it is destroyed `current()` goes back to the fallback
 * without any further call.
 */
#include "Brannox/Platform/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace Brannox {

namespace {

// The fallback reads the palette on every call, so palette changes show without reinstalling
// anything.
class PaletteAppearance final : public Appearance
{
public:
    ColorScheme colorScheme() const override { return paletteColorScheme(); }
    QColor accentColor() const override { return paletteAccentColor(); }
};

QPointer<Appearance>& installed()
{
    static QPointer<Appearance> appearance;
    return appearance;
}

} // namespace

Appearance& Appearance::current()
{
    // A null pointer, whether never set or already destroyed, selects the fallback.
    if (Appearance* appearance = installed())
        return *appearance;
    static PaletteAppearance palette;
    return palette;
}

void Appearance::setCurrent(Appearance* appearance)
{
    installed() = appearance;
}

ColorScheme Appearance::paletteColorScheme()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Below half lightness counts as dark: a window lightness of 0.2 gives dark, 0.5 gives light.
    return window.lightnessF() < 0.5f ? ColorScheme::dark : ColorScheme::light;
}

QColor Appearance::paletteAccentColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace Brannox
