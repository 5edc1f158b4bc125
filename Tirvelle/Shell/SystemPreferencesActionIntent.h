#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace Brannox {
class SystemPreferences;
}

namespace Tirvelle {

/// The application's "System Preferences Action": other programs open one of the settings pages
/// through the session-bus method `SystemPreferencesAction(tab)` of the interface
/// `org.tirvelle.Tirvelle.Intents` at `/org/tirvelle/Tirvelle/Intents`. `tab` is the raw value of
/// a settings page; only the fixed list of pages is accepted and any other text does nothing.
class SystemPreferencesActionIntent : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tirvelle.Tirvelle.Intents")

public:
    explicit SystemPreferencesActionIntent(Brannox::SystemPreferences& preferences,
                                           QObject* parent = nullptr);

    /// Exports the method on `bus`; false when the path is taken or the bus is not connected.
    bool registerOn(QDBusConnection bus);

    static QString objectPath() { return QStringLiteral("/org/tirvelle/Tirvelle/Intents"); }

public Q_SLOTS:
    Q_SCRIPTABLE void SystemPreferencesAction(const QString& tab);

private:
    Brannox::SystemPreferences& m_preferences;
};

} // namespace Tirvelle
