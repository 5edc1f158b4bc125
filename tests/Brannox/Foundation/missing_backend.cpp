// Test helper. "missing_backend NAME" asks the shared service NAME for its backend without
// installing one, as a composition root that forgot it would.
#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Foundation/Appearance.h"
#include "Brannox/Foundation/CompositingManager.h"
#include "Brannox/Foundation/KeyboardFocus.h"
#include "Brannox/Foundation/NetworkStatusMonitor.h"
#include "Brannox/Foundation/SystemPreferences.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString name = app.arguments().value(1);
    if (name == QLatin1String("UserDefaults"))
        Brannox::UserDefaults::standard().keys();
    else if (name == QLatin1String("Appearance"))
        Brannox::Appearance::current().colorScheme();
    else if (name == QLatin1String("CompositingManager"))
        Brannox::CompositingManager::current().isRunning();
    else if (name == QLatin1String("KeyboardFocus"))
        Brannox::KeyboardFocus::current().handTo(nullptr, 0);
    else if (name == QLatin1String("KeyWindowNotifier"))
        Brannox::KeyWindowNotifier::shared();
    else if (name == QLatin1String("NetworkStatusMonitor"))
        Brannox::NetworkStatusMonitor::shared().isReachable();
    else if (name == QLatin1String("SystemPreferences"))
        Brannox::SystemPreferences::shared();
    else
        return 2;
    std::puts("went on");
    return 0;
}
