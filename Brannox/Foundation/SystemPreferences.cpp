/*
 * Keeps one process-wide SystemPreferences in a file-scope pointer that setShared installs and
 * that shared and the QML factory read. Opening a tab goes first to the injected settings tool and
 * falls back to the ownSettingsRequested signal when the tool shows nothing. Restarting asks the
 * relauncher to start this executable again after the process exits, then calls the injected
 * terminator.
 */
#include "Brannox/Foundation/SystemPreferences.h"

#include "Brannox/Foundation/ApplicationRelauncher.h"
#include "Brannox/Foundation/MissingBackend.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/SystemSettingsTool.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <utility>

namespace Brannox {

namespace {
SystemPreferences* sharedInstance = nullptr;
}

SystemPreferences::SystemPreferences(std::shared_ptr<SystemSettingsTool> settingsTool,
                                     std::shared_ptr<ApplicationRelauncher> relauncher,
                                     Terminator terminate, QObject* parent)
    : QObject(parent)
    , m_settingsTool(std::move(settingsTool))
    , m_relauncher(std::move(relauncher))
    , m_terminate(std::move(terminate))
{}

SystemPreferences::~SystemPreferences()
{
    // Only the installed instance clears the pointer, so destroying any other instance leaves the
    // installation alone.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

SystemPreferences* SystemPreferences::shared()
{
    if (!sharedInstance)
        missingBackend("SystemPreferences::shared()", "SystemPreferences::setShared()");
    return sharedInstance;
}

SystemPreferences* SystemPreferences::setShared(SystemPreferences* instance)
{
    return std::exchange(sharedInstance, instance);
}

SystemPreferences* SystemPreferences::create(QQmlEngine*, QJSEngine*)
{
    SystemPreferences* instance = shared();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

void SystemPreferences::open(PreferencesTab tab)
{
    // A false answer means nothing was shown, so the application is asked for its own page, named
    // by the tab's raw value.
    if (!m_settingsTool->open(tab))
        Q_EMIT ownSettingsRequested(toRaw(tab));
}

void SystemPreferences::performAction(const QString& tab)
{
    if (const auto known = fromRaw<PreferencesTab>(tab))
        open(*known);
}

void SystemPreferences::restartApplication()
{
    // mid(1) drops argument zero, the program itself, which is passed separately as the file path.
    const auto scheduled = m_relauncher->relaunchAfterExit(QCoreApplication::applicationPid(),
                                                           QCoreApplication::applicationFilePath(),
                                                           QCoreApplication::arguments().mid(1));
    // A failed scheduling is only logged; the quit below still happens.
    if (!scheduled)
        Sherlog::error(scheduled.error());
    m_terminate();
}

} // namespace Brannox
