#pragma once

#include "Brannox/Foundation/PreferencesTab.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace Brannox {

class ApplicationRelauncher;
class SystemSettingsTool;

/// Sends the user to a settings page, and restarts the application after a change that needs
/// it. A page the desktop's settings program lacks (the privacy pages everywhere, every page on
/// an unknown desktop) is asked of the application instead, through `ownSettingsRequested`.
/// QML reaches the shared instance as the singleton `SystemPreferences`.
class SystemPreferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// Ends the application through its normal quit path.
    using Terminator = std::function<void()>;

    SystemPreferences(std::shared_ptr<SystemSettingsTool> settingsTool,
                      std::shared_ptr<ApplicationRelauncher> relauncher, Terminator terminate,
                      QObject* parent = nullptr);
    ~SystemPreferences() override;

    /// The process's instance, as the composition root installed it (asking before one is
    /// installed ends the process).
    static SystemPreferences* shared();
    /// Not owned; an instance that is destroyed uninstalls itself. Returns the one replaced.
    static SystemPreferences* setShared(SystemPreferences* instance);
    static SystemPreferences* create(QQmlEngine*, QJSEngine*);

    /// Never fails and reports nothing to the caller.
    void open(PreferencesTab tab);
    /// What running the "System Preferences Action" does: a raw value that names no tab is
    /// ignored.
    Q_INVOKABLE void performAction(const QString& tab);
    /// Schedules a new start of this executable, with the same arguments, once this process has
    /// ended, then quits. The application's quit path (saving the widgets) still runs.
    Q_INVOKABLE void restartApplication();

Q_SIGNALS:
    /// The desktop has no page for `tab` (its raw value): the application shows its own.
    void ownSettingsRequested(const QString& tab);

private:
    std::shared_ptr<SystemSettingsTool> m_settingsTool;
    std::shared_ptr<ApplicationRelauncher> m_relauncher;
    Terminator m_terminate;
};

} // namespace Brannox
