/*
 * Bridges a session-bus call to the preferences object: once registered, each call of the exported
 * slot hands its text unchanged to performAction.
 */
#include "Tirvelle/Shell/SystemPreferencesActionIntent.h"

#include "Brannox/Foundation/SystemPreferences.h"

namespace Tirvelle {

SystemPreferencesActionIntent::SystemPreferencesActionIntent(
    Brannox::SystemPreferences& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{}

bool SystemPreferencesActionIntent::registerOn(QDBusConnection bus)
{
    // Short-circuits, so no export is tried on a disconnected bus.
    return bus.isConnected() &&
           bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
}

void SystemPreferencesActionIntent::SystemPreferencesAction(const QString& tab)
{
    m_preferences.performAction(tab);
}

} // namespace Tirvelle
