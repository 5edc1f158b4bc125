#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetListText.h"
#include "Tirvelle/Shell/WidgetsScreen.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Time/StopwatchWidget.h"

#include <QQmlEngine>
#include <QTemporaryDir>

using namespace Tirvelle;
using namespace Tirvelle::Test;
using namespace std::chrono_literals;

// Widgets that tick (a running stopwatch now; clocks, timers and statistics later) must not
// keep the widget list from being saved: a change made meanwhile is on disk within 6 s.
class SavesWhileTickingTest : public QObject
{
    Q_OBJECT

    // The time passes in the steps the stopwatch ticks in, with the event loop turning between
    // them as it does in the application.
    static void pass(ManualClock& clock, std::chrono::milliseconds time)
    {
        for (auto passed = 0ms; passed < time; passed += 40ms) {
            clock.advance(40ms);
            QCoreApplication::processEvents();
        }
    }

    // The first position's origin of each stored widget, as the file on disk holds it.
    static QList<QPointF> storedOrigins(const QString& file)
    {
        const Brannox::UserDefaults onDisk(file);
        const auto entries = WidgetListText::decode(
            onDisk.object(QStringLiteral("kUserdefaultsWidgets")).toString());
        QList<QPointF> origins;
        for (const StoredWidget& entry : entries.value_or(QList<StoredWidget>{})) {
            const auto window = Brannox::WidgetWindow::fromComponents(entry.components);
            origins.append(window.mainPosition() ? window.mainPosition()->origin : QPointF(-1, -1));
        }
        return origins;
    }

private Q_SLOTS:
    void aMoveWhileAStopwatchRunsIsOnDiskWithinSixSeconds()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("tirvelle.json"));
        Brannox::UserDefaults store(file);
        Brannox::UserDefaults::setStandard(&store);

        FakeDesktopServer server;
        server.setCoordinates(DesktopCoordinates(1080));
        const QString screenID = QStringLiteral("6E0F1B4C-0000-4000-8000-000000000001");
        server.setScreens({FakeDesktopServer::makeScreen(u"L"_qs, screenID, {0, 0, 1920, 1080},
                                                         {0, 0, 1920, 1080})});
        server.setMouseLocation({500, 500});
        FakeCompositingManager compositing{true};
        FakeLaunchAtLogin launchAtLogin;
        QQmlEngine engine;
        DesktopMonitor monitor(server);
        Preferences preferences(launchAtLogin);
        WidgetsStorage storage(clock);
        {
            WidgetsScreen screen(
                WidgetWindowEnvironment{server, monitor, preferences, engine, compositing}, storage,
                {});
            auto* running = new Brannox::StopwatchWidget(false);
            auto* moved = new Brannox::StopwatchWidget(false);
            screen.add(running);
            screen.add(moved);
            pass(clock, 6s);
            // Written on the store's own thread, at once.
            QTRY_COMPARE(storedOrigins(file).size(), 2);

            running->start();
            pass(clock, 20s);
            const QPointF origin(600, 400);
            moved->editWindow(
                [&](Brannox::WidgetWindow& window) { window.updateOrigin(origin, screenID); });
            pass(clock, 6s);
            QVERIFY(running->isTimerRunning());
            QTRY_COMPARE(storedOrigins(file).value(1), origin);
        }
        Brannox::UserDefaults::setStandard(nullptr);
    }
};

TIRVELLE_TEST_MAIN(SavesWhileTickingTest)
#include "tst_SavesWhileTicking.moc"
