#pragma once

#include <QColor>
#include <QObject>

namespace Brannox {

enum class ColorScheme
{
    light,
    dark,
};

/// The desktop's look as the framework needs it: light or dark, and the accent colour.
/// Named colours resolve against `current()`; the app installs its backend at start-up and
/// tests install a fake (asking before anything is installed ends the process). `current()` is
/// always the same object: it answers for whatever is installed and emits `changed` when that
/// changes or another is installed.
class Appearance : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual ColorScheme colorScheme() const = 0;
    /// The user's accent colour (the palette's highlight where the desktop names none).
    virtual QColor accentColor() const = 0;

    static Appearance& current();
    /// Not owned; an appearance that is destroyed uninstalls itself. Returns the one replaced.
    static Appearance* setCurrent(Appearance* appearance);

    /// What the desktop's palette says: dark when the window colour is dark. That is the
    /// application palette until the application sets one of its own; from then on the one
    /// kept by `keepDesktopPalette()`, or a theme laid over "System" would read itself back.
    static ColorScheme paletteColorScheme();
    static QColor paletteAccentColor();
    /// Keeps the application palette as the desktop's, once: called before the first palette
    /// of the application's own replaces it.
    static void keepDesktopPalette();

Q_SIGNALS:
    void changed();
};

} // namespace Brannox
