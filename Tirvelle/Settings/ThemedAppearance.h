#pragma once

#include "Tirvelle/Shell/Theme.h"

#include "Brannox/Foundation/Appearance.h"

#include <QPointer>

#include <memory>

namespace Tirvelle {

class Preferences;

/// The desktop's appearance with the user's theme laid over it: light or dark as the theme
/// says, the desktop's own scheme for `system`. The accent colour is always the desktop's.
/// Installed as the current appearance, it makes every view follow the theme at once.
class ThemedAppearance final : public Brannox::Appearance
{
    Q_OBJECT

public:
    /// `desktop` (not owned) may go before this object; the palette's answer then stands in.
    ThemedAppearance(Brannox::Appearance* desktop, const Preferences& preferences,
                     QObject* parent = nullptr);

    Brannox::ColorScheme colorScheme() const override;
    QColor accentColor() const override;

    /// Installs a themed appearance over the one installed now, and puts that one back when
    /// it is destroyed.
    static std::unique_ptr<ThemedAppearance> install(const Preferences& preferences);
    ~ThemedAppearance() override;

private:
    QPointer<Brannox::Appearance> m_desktop;
    const Preferences& m_preferences;
    Theme m_theme;
    bool m_installed = false;
};

} // namespace Tirvelle
