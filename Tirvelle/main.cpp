#include "Tirvelle/Platform/SingleInstance.h"
#include "Tirvelle/Platform/SystemTrayStatusItem.h"
#include "Tirvelle/Platform/TerminationSignals.h"
#include "Tirvelle/Shell/AppDelegate.h"
#include "Tirvelle/Shell/SceneGraphSettings.h"
#include "Tirvelle/Shell/SystemPreferencesActionIntent.h"

#include "Brannox/Foundation/SystemPreferences.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TirvellePlugin)

int main(int argc, char* argv[])
{
    Tirvelle::SceneGraphSettings::applyForProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tirvelle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tirvelle"));
    QApplication::setApplicationVersion(QStringLiteral(TIRVELLE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.tirvelle.Tirvelle"));
    QApplication::setQuitOnLastWindowClosed(false);

    Tirvelle::SingleInstance instance(QStringLiteral("org.tirvelle.Tirvelle"));
    switch (instance.claim()) {
    case Tirvelle::SingleInstance::Role::Primary:
        break;
    case Tirvelle::SingleInstance::Role::Secondary:
        return 0;
    case Tirvelle::SingleInstance::Role::Failed:
        qCritical("Could not tell whether Tirvelle already runs; not starting a second copy");
        return 1;
    }

    Tirvelle::TerminationSignals termination;
    QObject::connect(&termination, &Tirvelle::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::quit(); });

    Tirvelle::SystemPreferencesActionIntent systemPreferencesAction(
        *Brannox::SystemPreferences::shared());
    systemPreferencesAction.registerOn(QDBusConnection::sessionBus());

    Tirvelle::AppDelegate delegate(std::make_unique<Tirvelle::SystemTrayStatusItem>());
    QObject::connect(&instance, &Tirvelle::SingleInstance::reopenRequested, &delegate,
                     &Tirvelle::AppDelegate::applicationShouldHandleReopen);
    QTimer::singleShot(0, &delegate, &Tirvelle::AppDelegate::applicationDidFinishLaunching);
    return QApplication::exec();
}
