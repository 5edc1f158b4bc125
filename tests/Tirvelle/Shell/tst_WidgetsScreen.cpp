#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/Dashboard.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetList.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsScreen.h"
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using namespace Tirvelle;
using namespace Tirvelle::Test;

/// A widget kind without a view, stored under the type of the first-run set's kind.
class PlacementWidget : public Brannox::BaseWidget
{
    Q_OBJECT

public:
    explicit PlacementWidget(bool forPreview)
        : BaseWidget(forPreview)
    {}
    explicit PlacementWidget(const Brannox::Components& components)
        : BaseWidget(components)
    {}
    QString title() const override { return QStringLiteral("Sample"); }
    QString subtitle() const override { return {}; }
};

namespace {

const QString kLeft = QStringLiteral("6E0F1B4C-0000-4000-8000-000000000001");
const QString kRight = QStringLiteral("6E0F1B4C-0000-4000-8000-000000000002");

class RecordingSink : public AnalyticsSink
{
public:
    void record(const AnalyticsEvent& event) override { events.append(event.name()); }
    QStringList events;
};

/// One widgets screen over a fake desktop of two 1920x1080 screens side by side; the left one
/// has a 40 px dock at its bottom.
struct Desk
{
    Desk()
    {
        server.setCoordinates(DesktopCoordinates(1080));
        server.setScreens(screens());
        server.setMouseLocation({2500, 500});
    }
    static QList<Screen> screens()
    {
        return {
            FakeDesktopServer::makeScreen(u"L"_qs, kLeft, {0, 0, 1920, 1080}, {0, 40, 1920, 1040}),
            FakeDesktopServer::makeScreen(u"R"_qs, kRight, {1920, 0, 1920, 1080})};
    }
    WidgetsScreen& make(WidgetsScreen::HiddenWidgetsQuestion question = {})
    {
        screen.reset();
        monitor = std::make_unique<DesktopMonitor>(server);
        preferences = std::make_unique<Preferences>(launchAtLogin);
        storage = std::make_unique<WidgetsStorage>();
        screen = std::make_unique<WidgetsScreen>(
            WidgetWindowEnvironment{server, *monitor, *preferences, engine, compositing}, *storage,
            std::move(question));
        return *screen;
    }

    FakeDesktopServer server;
    FakeCompositingManager compositing{true};
    FakeLaunchAtLogin launchAtLogin;
    QQmlEngine engine;
    std::unique_ptr<DesktopMonitor> monitor;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<WidgetsStorage> storage;
    std::unique_ptr<WidgetsScreen> screen;
};

/// The footprint origins of small widgets in band order on a screen, relative to its frame,
/// from the grid's formulas in python.
QList<QPointF> pythonOrigins(const Screen& screen, QString* error)
{
    const QJsonObject testCase{
        {u"frame"_qs, QJsonArray{screen.frame.x(), screen.frame.y(), screen.frame.width(),
                                 screen.frame.height()}},
        {u"visible"_qs, QJsonArray{screen.visibleFrame.x(), screen.visibleFrame.y(),
                                   screen.visibleFrame.width(), screen.visibleFrame.height()}},
        {u"cell"_qs, 165.2},
        {u"spacing"_qs, 15},
        {u"probes"_qs, QJsonArray{}}};
    const auto answer =
        askPython({QStringLiteral(TIRVELLE_SOURCE_DIR "/tests/Tirvelle/Shell/grid_oracle.py")},
                  QJsonDocument(QJsonArray{testCase}), error);
    QList<QPointF> origins;
    if (!answer)
        return origins;
    for (const auto& value : answer->array().first()[u"candidates"_qs][u"1"_qs].toArray()) {
        const auto point = value.toArray();
        origins.append(QPointF(point[0].toDouble(), point[1].toDouble()) - screen.frame.topLeft());
    }
    return origins;
}

/// Loads and waits until every stored widget has its window.
bool load(WidgetsScreen& screen)
{
    QSignalSpy loaded(&screen, &WidgetsScreen::loaded);
    screen.loadOrMakeDefaultContainers();
    return !loaded.isEmpty() || loaded.wait(10000);
}

bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

QJsonArray storedList()
{
    return QJsonDocument::fromJson(Brannox::UserDefaults::standard()
                                       .object(u"kUserdefaultsWidgets"_qs)
                                       .toString()
                                       .toUtf8())
        .array();
}

std::function<void()> g_writeAtExit;
int g_writtenOut = -1;

/// `write` run as the end of a lost display runs it: in a child process, inside exit(1) (Qt's
/// xcb ends the process so), where glibc has destroyed the UI thread's thread-local objects,
/// Qt's animation timers among them, before the exit handlers run. The child's exit status
/// (minus the signal that ended it) and the widget list it stored.
std::pair<int, QJsonArray> writtenAtExit(std::function<void()> write)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1000, {}};
    g_writeAtExit = std::move(write);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        g_writtenOut = pipeEnds[1];
        std::atexit([] {
            g_writeAtExit();
            const QByteArray list = QJsonDocument(storedList()).toJson(QJsonDocument::Compact);
            (void)!::write(g_writtenOut, list.constData(), size_t(list.size()));
            // Nothing of the test's own ending runs in the copy.
            _exit(1);
        });
        std::exit(1);
    }
    close(pipeEnds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return {-1000, {}};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
            QJsonDocument::fromJson(out).array()};
}

} // namespace

class TestWidgetsScreen : public QObject
{
    Q_OBJECT

    /// The first-run widget's window, released on the left screen away from its cells.
    struct Drop
    {
        WidgetWindowController* container = nullptr;
        /// Where it was released, and the cell it snaps to there (relative to the screen).
        QPointF origin;
        QPointF cell;
    };

    /// Loads the first-run widget on the right screen and drops it at (600, 300) on the left one.
    void dropOnTheLeftScreenAwayFromACell(Desk& desk, WidgetsScreen& screen, Drop& drop)
    {
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        QVERIFY(load(screen));
        QCOMPARE(screen.containers().size(), 1);
        WidgetWindowController* container = screen.containers().first();
        QCOMPARE(container->screenID(), kRight);
        QTRY_VERIFY(!container->isRaisedAbove()); // slid into its first-run cell

        const QPoint dropped(600, 300);
        container->window()->setPosition(dropped);
        QTRY_COMPARE(container->window()->position(), dropped);
        const double height = container->frame().height();
        const QPointF origin(dropped.x(), 1080 - dropped.y() - height);
        const QPointF pointer = origin + QPointF(80, height - 28);
        desk.server.setMouseLocation(pointer);
        QString error;
        const auto cells = pythonOrigins(Desk::screens()[0], &error);
        QVERIFY2(!cells.isEmpty(), qPrintable(error));
        const QPointF cell =
            *std::min_element(cells.begin(), cells.end(), [&](QPointF a, QPointF b) {
                return QLineF(a, origin).length() < QLineF(b, origin).length();
            });
        QVERIFY(QLineF(cell, origin).length() > 5);

        Q_EMIT container->window()->leftMouseUp(Qt::NoModifier,
                                                DesktopCoordinates(1080).toNative(pointer), true);
        drop = {container, origin, cell};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The stopwatch's row, first-run place included, with a model that needs no view.
        Brannox::WidgetKind kind =
            Brannox::WidgetKind::of<PlacementWidget>(QStringLiteral("stopwatch"), QUrl());
        kind.firstRun = Brannox::WidgetRegistry::kind(u"stopwatch")->firstRun;
        Brannox::WidgetRegistry::add(kind);
        // The rest of the first-run set would bring real views and a place lookup over the
        // network; the set itself is the registry's test, and the desktop's first-run test
        // shows all of it at its cells. Here it is the stopwatch alone.
        for (const auto& other : Brannox::WidgetRegistry::kinds()) {
            if (other.type != u"stopwatch" && !other.firstRun.isEmpty()) {
                Brannox::WidgetKind placesNothing = other;
                placesNothing.firstRun.clear();
                Brannox::WidgetRegistry::add(placesNothing);
            }
        }
    }

    void init()
    {
        for (const QString& key : Brannox::UserDefaults::standard().keys())
            Brannox::UserDefaults::standard().removeObject(key);
        m_sink = std::make_shared<RecordingSink>();
        AnalyticsSink::install({m_sink});
    }

    void firstRunPlacesTheDefaultSetUnderTheMouseAndARestartRestoresIt()
    {
        Desk desk;
        desk.preferences.reset();
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        QVERIFY(load(screen));
        QCOMPARE(screen.widgets().size(), 1);
        QVERIFY(screen.isDefaultWidgetsWasCreated());
        // Three more in band order.
        for (int i = 0; i < 3; ++i) {
            auto widget = std::make_unique<PlacementWidget>(false);
            widget->editWindow([](auto& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
            screen.add(widget.release(), std::nullopt);
        }
        QString error;
        const auto origins = pythonOrigins(Desk::screens()[1], &error);
        QVERIFY2(!origins.isEmpty(), qPrintable(error));
        QCOMPARE(screen.widgets().size(), 4);
        for (int i = 0; i < 4; ++i) {
            const auto main = screen.widgets()[i]->window().mainPosition();
            QVERIFY(main);
            QCOMPARE(main->screenID, kRight);
            QCOMPARE(main->spaceID, QString());
            QVERIFY2(near(main->origin, origins[i]), qPrintable(QString::number(i)));
        }
        QCOMPARE(m_sink->events.count(u"Launch"_qs), 1);

        QTest::qWait(WidgetWindowController::slideMs + 200); // the first-run slide from (0, 0)
        screen.saveWidgetsOnQuit();
        QList<QRectF> frames;
        for (auto* container : screen.containers())
            frames.append(container->frame());
        WidgetsScreen& again = desk.make();
        QVERIFY(load(again));
        QCOMPARE(again.containers().size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(again.containers()[i]->frame(), frames[i]);
    }

    void freeCellsOnAScreenWithADockUseTheWindowsBasis()
    {
        Desk desk;
        desk.server.setMouseLocation({100, 500});
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        for (int i = 0; i < 2; ++i) {
            auto widget = std::make_unique<PlacementWidget>(false);
            widget->editWindow([](auto& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
            screen.add(widget.release(), std::nullopt);
        }
        QString error;
        const auto origins = pythonOrigins(Desk::screens()[0], &error);
        QVERIFY2(!origins.isEmpty(), qPrintable(error));
        // The window stands exactly on its cell, so the first cell is taken for the second.
        for (int i = 0; i < 2; ++i) {
            const auto main = screen.widgets()[i]->window().mainPosition();
            QVERIFY(near(main->origin, origins[i]));
            QCOMPARE(screen.containers()[i]->frame().topLeft(), origins[i]);
        }
    }

    // A new widget never covers another: a full screen under the mouse sends it to the other
    // screen, and with every screen full it is not added and the user is told.
    void aNewWidgetGoesWhereThereIsRoomOrNowhere()
    {
        FakeNotificationCenter notifications;
        Brannox::WidgetsContext::shared().setNotificationCenter(&notifications);
        Desk desk;
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        const auto addLandscape = [&] {
            auto widget = std::make_unique<PlacementWidget>(false);
            widget->editWindow(
                [](auto& w) { w.setSizeType(Brannox::WidgetSizeType::xLandscapeLarge); });
            screen.add(widget.release(), std::nullopt);
        };
        // Four 4 x 2 footprints fill each screen's grid (6 rows, 11 columns).
        for (int i = 0; i < 8; ++i)
            addLandscape();
        QCOMPARE(screen.widgets().size(), 8);
        // Footprints, without the windows' strip above them.
        QList<QRectF> frames;
        for (int i = 0; i < 8; ++i) {
            const auto main = screen.widgets()[i]->window().mainPosition();
            QCOMPARE(main->screenID, i < 4 ? kRight : kLeft);
            const QRectF frame = screen.containers()[i]->frame();
            frames.append(QRectF(
                frame.topLeft(),
                QSizeF(frame.width(), frame.height() - WidgetWindowController::overlayStrip)));
        }
        for (int i = 0; i < frames.size(); ++i) {
            for (int j = i + 1; j < frames.size(); ++j)
                QVERIFY2(!frames[i].intersects(frames[j]), qPrintable(u"%1 %2"_qs.arg(i).arg(j)));
        }
        QVERIFY(notifications.added.isEmpty());
        addLandscape();
        QCOMPARE(screen.widgets().size(), 8);
        QCOMPARE(screen.containers().size(), 8);
        QCOMPARE(notifications.added.size(), 1);
        QCOMPARE(notifications.added.first().content.title, u"No room for the widget"_qs);
        QVERIFY(notifications.added.first().content.body.contains(u"Sample"_qs));
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    // A drop on a taken cell takes the nearest free one; on a free one it stays.
    void aDropOnATakenCellTakesTheNearestFreeOne()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        QString error;
        const auto origins = pythonOrigins(Desk::screens()[1], &error);
        QVERIFY2(origins.size() > 2, qPrintable(error));
        const QPointF firstCell = origins[0] + Desk::screens()[1].frame.topLeft();
        for (int i = 0; i < 2; ++i) {
            auto widget = std::make_unique<PlacementWidget>(false);
            widget->editWindow([](auto& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
            screen.addDropped(widget.release(), firstCell + QPointF(3, -2));
        }
        QCOMPARE(screen.widgets().size(), 2);
        QVERIFY(near(screen.widgets()[0]->window().mainPosition()->origin, origins[0]));
        // (0, 1) is 180.2 away, (1, 0) 180.35: the cell beside it.
        QVERIFY(near(screen.widgets()[1]->window().mainPosition()->origin, origins[1]));
        QCOMPARE(screen.widgets()[1]->window().mainPosition()->screenID, kRight);
    }

    void aStoredSpaceOfAnotherDesktopStillShowsTheWidget()
    {
        Desk desk;
        Brannox::UserDefaults::standard().setObject(
            u"kUserdefaultsWidgets"_qs,
            uR"([{"type":"stopwatch","size":"small","positions":[{"screen":"%1","space":"B2F1","origin":{"x":100,"y":200}}]}])"_qs
                .arg(kRight));
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        QCOMPARE(screen.containers().size(), 1);
        QCOMPARE(screen.widgets().first()->window().mainPosition()->spaceID, QString());
    }

    void quittingBeforeTheStartLeavesTheStoredListAlone()
    {
        Desk desk;
        const QString stored = uR"([{"type":"stopwatch","size":"small"}])"_qs;
        Brannox::UserDefaults::standard().setObject(u"kUserdefaultsWidgets"_qs, stored);
        WidgetsScreen& screen = desk.make();
        screen.saveWidgetsOnQuit();
        QCOMPARE(Brannox::UserDefaults::standard().object(u"kUserdefaultsWidgets"_qs).toString(),
                 stored);
    }

    void gatheringKeepsWidgetsThatFindNoPlace()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        QCOMPARE(screen.widgets().size(), 1);
        desk.server.setMouseLocation({-50, -50});
        screen.gatherWidgets();
        QCOMPARE(screen.widgets().size(), 1);
        QVERIFY(screen.widgets().first()->window().positions().isEmpty());
        QVERIFY(screen.containers().isEmpty());
    }

    void oneRemovalAfterAGather()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        screen.gatherWidgets();
        screen.gatherWidgets();
        m_sink->events.clear();
        screen.widgets().first()->setDeleted(true);
        QCOMPARE(m_sink->events.count(u"Remove Widget"_qs), 1);
        QVERIFY(screen.widgets().isEmpty());
        QVERIFY(screen.containers().isEmpty());
    }

    void closingTheDashboardKeepsWidgetsShownMeanwhile()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        QTest::qWait(WidgetWindowController::slideMs + 200);
        desk.preferences->setIsWidgetsHidden(true);
        QTRY_VERIFY(!screen.containers().first()->isVisible());
        screen.dashboard().show();
        QVERIFY(screen.dashboard().isOpen());
        QVERIFY(screen.containers().first()->isVisible());
        QVERIFY(screen.containers().first()->isRaisedAbove());
        desk.preferences->setIsWidgetsHidden(false);
        QCoreApplication::sendPostedEvents(); // the queued change of the setting
        screen.dashboard().hide();
        QVERIFY(screen.containers().first()->isVisible());
        QVERIFY(!screen.containers().first()->isRaisedAbove());
    }

    void mirroringGivesOneWindowPerScreenAndUnmirroringKeepsTheMain()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        desk.preferences->setMirrorAllMonitors(true);
        QTRY_COMPARE(screen.containers().size(), 2);
        QCOMPARE(screen.widgets().first()->window().positions().size(), 2);
        desk.preferences->setMirrorAllMonitors(false);
        QTRY_COMPARE(screen.containers().size(), 1);
        QCOMPARE(screen.containers().first()->screenID(), kRight);
    }

    void aScreenGoneWithPinningOnWaitsForItsReturn()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QVERIFY(load(screen));
        QCOMPARE(screen.containers().size(), 1);
        desk.server.setScreens({Desk::screens()[0]});
        desk.monitor->checkForScreenChanges();
        QTRY_VERIFY(screen.containers().isEmpty());
        QCOMPARE(screen.widgets().size(), 1);
        desk.server.setScreens(Desk::screens());
        desk.monitor->checkForScreenChanges();
        QTRY_COMPARE(screen.containers().size(), 1);
        QCOMPARE(screen.containers().first()->screenID(), kRight);
    }

    // Unplugged with pinning off: the widget lands whole on a free cell of the screen left.
    void aScreenGoneWithPinningOffMovesItsWidgetsToAFreeCell()
    {
        Desk desk;
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        desk.preferences->setPinWidgetsToScreen(false);
        QVERIFY(load(screen));
        desk.server.setMouseLocation({100, 500});
        auto* left = new PlacementWidget(false);
        left->editWindow([](auto& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
        screen.add(left, std::nullopt);
        QCOMPARE(screen.containers().size(), 2);
        QCOMPARE(screen.containers()[0]->screenID(), kRight);
        QTRY_VERIFY(screen.containers()[0]->frame().x() >= 1920); // slid into its cell

        desk.server.setScreens({Desk::screens()[0]});
        desk.monitor->checkForScreenChanges();
        QTRY_COMPARE(screen.containers().first()->screenID(), kLeft);
        QCOMPARE(screen.containers().size(), 2);
        QString error;
        const auto origins = pythonOrigins(Desk::screens()[0], &error);
        QVERIFY2(!origins.isEmpty(), qPrintable(error));
        Brannox::BaseWidget* moved = screen.widgets().first();
        const auto main = moved->window().mainPosition();
        QCOMPARE(main->screenID, kLeft);
        QVERIFY(near(main->origin, origins[1]));
        for (const WidgetWindowController* container : screen.containers()) {
            QCOMPARE(container->screenID(), kLeft);
            const QRectF footprint = container->frame().adjusted(
                0, 0, 0, -WidgetWindowController::overlayStrip); // y grows upwards
            QVERIFY(Desk::screens()[0].frame.contains(footprint));
        }
        screen.saveWidgetsOnQuit();
        const QJsonArray stored = storedList();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0][u"positions"_qs][0][u"screen"_qs].toString(), kLeft);
    }

    // Every monitor replaced by new ones, at once or with a moment of none between: with
    // pinning off every widget moves to a free cell of the monitors there are.
    void everyScreenReplacedWithPinningOffMovesTheWidgets_data()
    {
        QTest::addColumn<bool>("throughNone");
        QTest::newRow("at once") << false;
        QTest::newRow("with none between") << true;
    }
    void everyScreenReplacedWithPinningOffMovesTheWidgets()
    {
        QFETCH(bool, throughNone);
        Desk desk;
        WidgetsScreen& screen = desk.make();
        desk.preferences->setPinWidgetsToScreen(false);
        QVERIFY(load(screen));
        desk.server.setMouseLocation({100, 500});
        screen.add(new PlacementWidget(false), std::nullopt);
        QCOMPARE(screen.containers().size(), 2);

        const QString first = QStringLiteral("6E0F1B4C-0000-4000-8000-0000000000A1");
        const QString second = QStringLiteral("6E0F1B4C-0000-4000-8000-0000000000A2");
        const QList<Screen> replaced = {
            FakeDesktopServer::makeScreen(u"N1"_qs, first, {0, 0, 1280, 1024}),
            FakeDesktopServer::makeScreen(u"N2"_qs, second, {1280, 0, 1280, 1024})};
        if (throughNone) {
            desk.server.setScreens({});
            desk.monitor->checkForScreenChanges();
            QTRY_VERIFY(screen.containers().isEmpty());
        }
        desk.server.setScreens(replaced);
        desk.monitor->checkForScreenChanges();
        const auto onNewScreens = [&] {
            const auto containers = screen.containers();
            return containers.size() == 2 &&
                   std::all_of(containers.cbegin(), containers.cend(), [&](auto* container) {
                       return container->screenID() == first || container->screenID() == second;
                   });
        };
        QTRY_VERIFY(onNewScreens());
        QList<QRectF> frames;
        for (const WidgetWindowController* container : screen.containers()) {
            QVERIFY(container->screenID() == first || container->screenID() == second);
            QVERIFY(container->isVisible());
            const auto main = container->widget().window().mainPosition();
            QCOMPARE(main->screenID, container->screenID());
            for (const QRectF& other : std::as_const(frames))
                QVERIFY(!other.intersects(container->frame()));
            frames.append(container->frame());
        }
        QCOMPARE(screen.widgets().size(), 2);
    }

    // A medium footprint in the left screen's last column runs mostly onto the right screen;
    // the widget still belongs to the left one.
    void aWidgetInTheLastColumnKeepsItsScreen()
    {
        Desk desk;
        QString error;
        const auto origins = pythonOrigins(Desk::screens()[0], &error);
        QVERIFY2(!origins.isEmpty(), qPrintable(error));
        const QPointF last =
            *std::max_element(origins.begin(), origins.end(), [](QPointF a, QPointF b) {
                return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
            });
        QVERIFY(last.x() + 345.4 - 1920 > 1920 - last.x()); // more of it on the right screen
        Brannox::UserDefaults::standard().setObject(
            u"kUserdefaultsWidgets"_qs,
            uR"([{"type":"stopwatch","size":"medium","positions":[{"screen":"%1","space":"","origin":{"x":%2,"y":%3}}]}])"_qs
                .arg(kLeft)
                .arg(last.x(), 0, 'g', 17)
                .arg(last.y(), 0, 'g', 17));
        for (int launch = 0; launch < 2; ++launch) {
            WidgetsScreen& screen = desk.make();
            desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
            QVERIFY(load(screen));
            QCOMPARE(screen.containers().size(), 1);
            QCOMPARE(screen.containers().first()->screenID(), kLeft);
            screen.saveWidgetsOnQuit();
            const auto main = screen.widgets().first()->window().mainPosition();
            QCOMPARE(main->screenID, kLeft);
            QVERIFY(near(main->origin, last));
        }
    }

    void aQuitRightAfterADropKeepsTheDrop_data()
    {
        QTest::addColumn<QString>("quit");
        QTest::addColumn<bool>("pointerAway");
        QTest::newRow("before the snap starts") << u"before the snap"_qs << false;
        QTest::newRow("while the snap slides") << u"while it slides"_qs << false;
        // Right-clicking the tray on the other monitor for its Quit: the pointer leaves the
        // drop's screen before the snap.
        QTest::newRow("before the snap starts, the pointer on the other screen")
            << u"before the snap"_qs << true;
        QTest::newRow("after the snap's own time, the pointer on the other screen")
            << u"after the snap"_qs << true;
    }

    // Dropped on the left screen away from a cell, the widget is stored in the cell it snaps to
    // there, also when the quit comes before the snap has ended and wherever the pointer went
    // after the release.
    void aQuitRightAfterADropKeepsTheDrop()
    {
        QFETCH(QString, quit);
        QFETCH(bool, pointerAway);
        Desk desk;
        WidgetsScreen& screen = desk.make();
        Drop drop;
        dropOnTheLeftScreenAwayFromACell(desk, screen, drop);
        if (QTest::currentTestFailed())
            return;
        auto [container, origin, cell] = drop;
        if (pointerAway)
            desk.server.setMouseLocation({3800, 1060});
        if (quit == u"while it slides"_qs)
            QTRY_VERIFY(container->frame().topLeft() != origin);
        else if (quit == u"after the snap"_qs)
            QTRY_VERIFY(near(container->frame().topLeft(), cell));
        screen.saveWidgetsOnQuit();
        const auto main = screen.widgets().first()->window().mainPosition();
        QVERIFY(main);
        QCOMPARE(main->screenID, kLeft);
        QVERIFY2(near(main->origin, cell),
                 qPrintable(QStringLiteral("%1, %2 stored, %3, %4 the cell")
                                .arg(main->origin.x())
                                .arg(main->origin.y())
                                .arg(cell.x())
                                .arg(cell.y())));
        QCOMPARE(container->screenID(), kLeft);
    }

    void aReleaseThatEndsNoDragMovesNothing_data()
    {
        QTest::addColumn<bool>("snapGrid");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("snapping on") << true << Qt::KeyboardModifiers();
        QTest::newRow("snapping off, only Option held")
            << false << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    // A press a control or a text kept, let go with the pointer on the other screen: the widget
    // stays in its cell and keeps its stored place, also through a quit right after.
    void aReleaseThatEndsNoDragMovesNothing()
    {
        QFETCH(bool, snapGrid);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Desk desk;
        WidgetsScreen& screen = desk.make();
        desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
        desk.preferences->setSnapGrid(snapGrid);
        QVERIFY(load(screen));
        WidgetWindowController* container = screen.containers().first();
        QTRY_VERIFY(!container->isRaisedAbove()); // slid into its first-run cell
        const QRectF frame = container->frame();
        const auto before = screen.widgets().first()->window().mainPosition();
        QVERIFY(before);
        QCOMPARE(before->screenID, kRight);

        const QPointF pointer(1000, 600);
        desk.server.setMouseLocation(pointer);
        Q_EMIT container->window()->leftMouseUp(modifiers,
                                                DesktopCoordinates(1080).toNative(pointer), false);
        screen.saveWidgetsOnQuit();
        const auto after = screen.widgets().first()->window().mainPosition();
        QVERIFY(after);
        QCOMPARE(after->screenID, kRight);
        QVERIFY(near(after->origin, before->origin));
        QCOMPARE(container->frame(), frame);
        QCOMPARE(container->screenID(), kRight);
    }

    void aLostDisplayStoresWhereAWindowIsGoing_data()
    {
        QTest::addColumn<QString>("moving");
        QTest::newRow("a widget just added, sliding into its cell") << u"added"_qs;
        QTest::newRow("a drop before its snap starts") << u"before the snap"_qs;
        QTest::newRow("a drop while its snap slides") << u"while it slides"_qs;
    }
    // The display lost while a window moves: the list is written inside exit(1). The process
    // still ends with 1, and the list holds the cell the window was going to.
    void aLostDisplayStoresWhereAWindowIsGoing()
    {
        QFETCH(QString, moving);
        Desk desk;
        WidgetsScreen& screen = desk.make();
        QString screenID = kLeft;
        QPointF cell;
        if (moving == u"added"_qs) {
            desk.preferences->setScreenGridStyle(ScreenGridStyle::sonoma);
            QVERIFY(load(screen));
            QTRY_VERIFY(!screen.containers().first()->isRaisedAbove()); // its first-run slide
            auto* widget = new PlacementWidget(false);
            widget->editWindow([](auto& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
            const QPointF start(100, 100);
            screen.add(widget, start);
            QCOMPARE(screen.containers().size(), 2);
            // Under way: the slide has taken its first step.
            QVERIFY(QTest::qWaitFor(
                [&] { return screen.containers().last()->frame().topLeft() != start; }));
            QString error;
            const auto cells = pythonOrigins(Desk::screens()[1], &error);
            QVERIFY2(cells.size() > 1, qPrintable(error));
            screenID = kRight;
            cell = cells[1];
        } else {
            Drop drop;
            dropOnTheLeftScreenAwayFromACell(desk, screen, drop);
            if (QTest::currentTestFailed())
                return;
            cell = drop.cell;
            if (moving == u"while it slides"_qs)
                QVERIFY(QTest::qWaitFor(
                    [&] { return drop.container->frame().topLeft() != drop.origin; }));
        }
        const auto [status, stored] = writtenAtExit([&screen] { screen.saveWidgetsOnQuit(); });
        QCOMPARE(status, 1);
        QCOMPARE(stored.size(), screen.widgets().size());
        const QJsonObject place = stored.last()[u"positions"_qs][0].toObject();
        QCOMPARE(place[u"screen"_qs].toString(), screenID);
        const QPointF origin(place[u"origin"_qs][u"x"_qs].toDouble(),
                             place[u"origin"_qs][u"y"_qs].toDouble());
        QVERIFY2(near(origin, cell), qPrintable(QStringLiteral("%1, %2 stored, %3, %4 the cell")
                                                    .arg(origin.x())
                                                    .arg(origin.y())
                                                    .arg(cell.x())
                                                    .arg(cell.y())));
    }

    // A list that is stored but does not read, with no whole widget before the damage, makes
    // no first-run set and is not overwritten.
    void anUnreadableListIsNoFirstRun()
    {
        Desk desk;
        const QString stored = uR"([{"type":"stopwatch","size":"small")"_qs;
        Brannox::UserDefaults::standard().setObject(u"kUserdefaultsWidgets"_qs, stored);
        WidgetsScreen& screen = desk.make();
        QVERIFY(!screen.isDefaultWidgetsWasCreated());
        QVERIFY(load(screen));
        QVERIFY(screen.widgets().isEmpty());
        screen.requestSave();
        screen.saveWidgetsOnQuit();
        QCOMPARE(Brannox::UserDefaults::standard().object(u"kUserdefaultsWidgets"_qs).toString(),
                 stored);
    }

    // A settings file damaged where the list was, or before it: the first-run set would stand
    // in for the user's widgets, whose list the file's copy still holds; the user is told.
    void aDamagedStoreThatLostTheListIsNoFirstRun_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("an invalid UTF-8 byte in the list") << QByteArray("byte");
        QTest::newRow("cut before the list") << QByteArray("cut");
    }
    void aDamagedStoreThatLostTheListIsNoFirstRun()
    {
        QFETCH(QByteArray, damage);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"s.json"_qs);
        QByteArray content = Brannox::UserDefaults::encodeDocument(
            {{u"aFirst"_qs, u"before the list"_qs},
             {u"kUserdefaultsWidgets"_qs, uR"([{"type":"stopwatch","size":"small"}])"_qs},
             {u"zLast"_qs, true}});
        if (damage == "byte")
            content.replace("stopwatch", "stop\xffwatch"); // one invalid UTF-8 byte
        else
            content.truncate(content.indexOf("before") + 3);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        Brannox::UserDefaults store(file);
        QVERIFY(store.wasDamaged());
        QVERIFY(!store.contains(u"kUserdefaultsWidgets"_qs));
        Brannox::UserDefaults* previous = Brannox::UserDefaults::setStandard(&store);
        FakeNotificationCenter notifications;
        Brannox::WidgetsContext::shared().setNotificationCenter(&notifications);
        {
            Desk desk;
            WidgetsScreen& screen = desk.make();
            QVERIFY(load(screen));
            QVERIFY(screen.widgets().isEmpty());
        }
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
        Brannox::UserDefaults::setStandard(previous);
        QVERIFY(QFile::exists(file + u".corrupt"_qs));
        // The user is told, not only the log: where the widgets are kept.
        QCOMPARE(notifications.added.size(), 1);
        QCOMPARE(notifications.added.first().content.body,
                 u"The settings file was damaged: 0 widgets came back. The damaged file is kept "
                 u"at %1.corrupt."_qs.arg(file));
    }

    // Windows come one per event-loop turn: a quit in the middle saves every stored entry.
    void aQuitDuringALongLoadSavesTheWholeList()
    {
        Desk desk;
        QJsonArray entries;
        for (int i = 0; i < 2000; ++i)
            entries.append(QJsonObject{
                {u"type"_qs, u"stopwatch"_qs},
                {u"size"_qs, u"small"_qs},
                {u"positions"_qs, QJsonArray{QJsonObject{
                                      {u"screen"_qs, kRight},
                                      {u"space"_qs, u""_qs},
                                      {u"origin"_qs, QJsonObject{{u"x"_qs, 15}, {u"y"_qs, 15}}}}}},
                {u"n"_qs, i}});
        Brannox::UserDefaults::standard().setObject(
            u"kUserdefaultsWidgets"_qs,
            QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
        WidgetsScreen& screen = desk.make();
        QSignalSpy made(&screen.widgetList(), &WidgetList::widgetLoaded);
        screen.loadOrMakeDefaultContainers();
        QTRY_VERIFY(made.size() >= 3);
        QVERIFY(!screen.containers().isEmpty());
        QVERIFY(screen.containers().size() < 2000);
        screen.saveWidgetsOnQuit();
        const QJsonArray stored = storedList();
        QCOMPARE(stored.size(), 2000);
        // The widgets made so far are written by their kind, the rest exactly as stored.
        for (int i = int(made.size()); i < 2000; ++i)
            QCOMPARE(stored[i].toObject(), entries[i].toObject());
    }

private:
    std::shared_ptr<RecordingSink> m_sink;
};

TIRVELLE_TEST_MAIN(TestWidgetsScreen)
#include "tst_WidgetsScreen.moc"
