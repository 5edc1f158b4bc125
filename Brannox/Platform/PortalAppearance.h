#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>

#include <optional>

namespace Brannox {

/// The desktop portal's appearance settings ("org.freedesktop.appearance": "color-scheme" and
/// "accent-color") over D-Bus, followed as they change. Where the portal, or one setting,
/// is missing, the application palette answers. Changes are taken only from the portal's
/// own connection.
class PortalAppearance : public Appearance
{
    Q_OBJECT

public:
    explicit PortalAppearance(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    ColorScheme colorScheme() const override;
    QColor accentColor() const override;

public Q_SLOTS:
    /// The portal's SettingChanged signal (QtDBus calls only public slots).
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& key);
    void apply(const QString& key, const QVariant& value);

    QDBusConnection m_bus;
    std::optional<ColorScheme> m_scheme;
    std::optional<QColor> m_accent;
};

} // namespace Brannox
