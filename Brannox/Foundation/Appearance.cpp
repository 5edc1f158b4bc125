/*
 * Keeps one process-wide proxy appearance that forwards its questions to whichever appearance is
 * installed and relays that one's `changed` signal, so observers connect to `current()` once.
 * `setCurrent` swaps the installed backend through the proxy and returns the one it replaced. The
 * palette readers use the palette kept by `keepDesktopPalette()` once there is one, and the live
 * application palette until then, so that call must come before the application installs a palette
 * of its own.
 */
#include "Brannox/Foundation/Appearance.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

#include <optional>

namespace Brannox {

namespace {

// What `current()` hands out: it answers for the installed appearance and passes on every change,
// so that observers connect once and survive a new installation.
class CurrentAppearance final : public Appearance
{
public:
    ColorScheme colorScheme() const override { return installed().colorScheme(); }
    QColor accentColor() const override { return installed().accentColor(); }

    // The old appearance is disconnected first so its signals stop reaching the proxy. `changed`
    // is emitted on every call, even when the same or a null appearance is installed.
    Appearance* install(Appearance* appearance)
    {
        Appearance* previous = m_installed;
        if (m_installed)
            disconnect(m_installed, nullptr, this, nullptr);
        m_installed = appearance;
        if (m_installed)
            connect(m_installed, &Appearance::changed, this, &Appearance::changed);
        Q_EMIT changed();
        return previous;
    }

private:
    const Appearance& installed() const
    {
        // With nothing installed, or the installed one destroyed, the call goes to
        // `missingBackend` with both method names.
        if (!m_installed)
            missingBackend("Appearance::current()", "Appearance::setCurrent()");
        return *m_installed;
    }

    // A QPointer, so a destroyed appearance reads as null here rather than dangling, and `install`
    // then returns null as the previous one.
    QPointer<Appearance> m_installed;
};

CurrentAppearance& proxy()
{
    static CurrentAppearance instance;
    return instance;
}

} // namespace

Appearance& Appearance::current()
{
    return proxy();
}

Appearance* Appearance::setCurrent(Appearance* appearance)
{
    return proxy().install(appearance);
}

namespace {

std::optional<QPalette>& keptDesktopPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

QPalette desktopPalette()
{
    // Until a palette is kept, this reads the current application palette on each call.
    return keptDesktopPalette().value_or(QGuiApplication::palette());
}

} // namespace

ColorScheme Appearance::paletteColorScheme()
{
    const QColor window = desktopPalette().color(QPalette::Window);
    // The split is at half lightness: a window lightness of 0.2 gives dark, and exactly 0.5 gives
    // light.
    return window.lightnessF() < 0.5f ? ColorScheme::dark : ColorScheme::light;
}

QColor Appearance::paletteAccentColor()
{
    return desktopPalette().color(QPalette::Active, QPalette::Highlight);
}

void Appearance::keepDesktopPalette()
{
    // Only the first call stores the palette; later calls leave it as it was.
    if (!keptDesktopPalette())
        keptDesktopPalette() = QGuiApplication::palette();
}

} // namespace Brannox
