#pragma once

#include "Brannox/Foundation/Appearance.h"

namespace Brannox {

/// The application palette's answer: dark when the window colour is dark, the highlight as the
/// accent. For programs that show views without following the desktop (tools, tests).
class PaletteAppearance final : public Appearance
{
    Q_OBJECT

public:
    using Appearance::Appearance;

    ColorScheme colorScheme() const override { return paletteColorScheme(); }
    QColor accentColor() const override { return paletteAccentColor(); }
};

} // namespace Brannox
