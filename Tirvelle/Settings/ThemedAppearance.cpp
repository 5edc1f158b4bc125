/*
 * An appearance that answers the colour scheme from the user's theme and everything else from the
 * desktop's appearance. It forwards the desktop's change signal and emits its own only when the
 * theme really changes. `install` puts one in as the current appearance, and the destructor of an
 * installed one puts the desktop back.
 */
#include "Tirvelle/Settings/ThemedAppearance.h"

#include "Tirvelle/Shell/Preferences.h"

namespace Tirvelle {

ThemedAppearance::ThemedAppearance(Brannox::Appearance* desktop, const Preferences& preferences,
                                   QObject* parent)
    : Appearance(parent)
    , m_desktop(desktop)
    , m_preferences(preferences)
    , m_theme(preferences.theme())
{
    // Desktop changes, an accent change among them, reach this object's listeners too.
    if (desktop)
        connect(desktop, &Appearance::changed, this, &Appearance::changed);
    // Every assignment is announced; only a real change repaints.
    connect(&preferences, &Preferences::themeChanged, this, [this](Theme theme) {
        // `Preferences` signals even an unchanged assignment; a repeated theme emits nothing.
        if (theme == m_theme)
            return;
        m_theme = theme;
        Q_EMIT changed();
    });
}

ThemedAppearance::~ThemedAppearance()
{
    // Only an installed object has anything to restore.
    if (!m_installed)
        return;
    // Whoever was installed over this one stays.
    if (Appearance* replaced = Appearance::setCurrent(m_desktop); replaced && replaced != this)
        Appearance::setCurrent(replaced);
}

std::unique_ptr<ThemedAppearance> ThemedAppearance::install(const Preferences& preferences)
{
    // The desktop is only known once `setCurrent` returns it, so the object starts with none.
    auto themed = std::make_unique<ThemedAppearance>(nullptr, preferences);
    Appearance* desktop = Appearance::setCurrent(themed.get());
    themed->m_desktop = desktop;
    if (desktop)
        connect(desktop, &Appearance::changed, themed.get(), &Appearance::changed);
    themed->m_installed = true;
    // Views that read the appearance before the switch repaint with the theme.
    Q_EMIT themed->changed();
    return themed;
}

Brannox::ColorScheme ThemedAppearance::colorScheme() const
{
    switch (m_theme) {
    case Theme::dark:
        return Brannox::ColorScheme::dark;
    case Theme::light:
        return Brannox::ColorScheme::light;
    case Theme::system:
        break;
    }
    // The `system` theme follows the desktop, and the palette's scheme stands in once the desktop
    // is gone.
    return m_desktop ? m_desktop->colorScheme() : paletteColorScheme();
}

QColor ThemedAppearance::accentColor() const
{
    return m_desktop ? m_desktop->accentColor() : paletteAccentColor();
}

} // namespace Tirvelle
