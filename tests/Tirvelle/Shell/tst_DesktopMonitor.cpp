/*
 * Tests the desktop monitor against a fake desktop server, a fake log sink and a manual clock that
 * stands as the shared clock for the whole test case. A screen-parameter notification starts a
 * poll that re-reads the screen list on each tick. The tests check which signals each change sends
 * and in what order, what is logged, and when the poll stops, by tick count or by time-out.
 * Notifications that arrive within the throttle interval are folded into one later poll. record
 * turns every signal into a line of text in m_events, so that a whole sequence can be compared at
 * once.
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

using namespace Tirvelle;
using namespace std::chrono_literals;
using Test::FakeDesktopServer;
using Test::ManualClock;

namespace {

const QString kIdA = u"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAA000A"_qs;
const QString kIdB = u"BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBB000B"_qs;
const QString kIdC = u"CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCC000C"_qs;
const QString kIdD = u"DDDDDDDD-DDDD-4DDD-8DDD-DDDDDDDD000D"_qs;

// B and C share an origin but differ in size and identifier, D lies left of A at negative x, and
// the projector below has no identifier.
const Screen kA = FakeDesktopServer::makeScreen(u"A"_qs, kIdA, QRectF(0, 0, 1920, 1080));
const Screen kB = FakeDesktopServer::makeScreen(u"B"_qs, kIdB, QRectF(1920, 0, 1920, 1080));
const Screen kC = FakeDesktopServer::makeScreen(u"C"_qs, kIdC, QRectF(1920, 0, 2560, 1440));
const Screen kD = FakeDesktopServer::makeScreen(u"D"_qs, kIdD, QRectF(-1920, 0, 1920, 1080));
const Screen kNoId =
    FakeDesktopServer::makeScreen(u"Projector"_qs, QString(), QRectF(0, 1080, 800, 600));

// Fast polls for tests; the proportions of the real timing are kept where a test needs them.
DesktopMonitor::Timing fast()
{
    // Fields as the tests use them: throttle interval, tick interval, tick count, time-out; 30
    // ticks of 10 ms make a 300 ms poll.
    return {50ms, 10ms, 30, 60s};
}

} // namespace

class TestDesktopMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Monitors in this case take their timers from m_clock through this scope, so m_clock.advance
    // drives their polls.
    void initTestCase() { m_clockScope = std::make_unique<Test::SharedClockScope>(m_clock); }
    void cleanupTestCase() { m_clockScope.reset(); }

    void init()
    {
        // Each test starts with an empty log, its own sink and event list, and a fresh server.
        Brannox::Sherlog::clear();
        m_sink = std::make_shared<Test::FakeLogSink>();
        Brannox::Sherlog::setSink(m_sink);
        m_events.clear();
        m_server = std::make_unique<FakeDesktopServer>();
    }

    void startsWithTheCurrentScreens()
    {
        m_server->setScreens({kA, kB});
        DesktopMonitor monitor(*m_server, fast());
        QCOMPARE(monitor.screens(), (QList<Screen>{kA, kB}));
        // Creating the monitor reads the screens but does not start a poll.
        QVERIFY(!monitor.isPolling());
        m_server->setScreens({kA});
        // The desktop list is read on first use, not at creation.
        QCOMPARE(monitor.desktops(), (QList<Desktop>{{kIdA, QString(), true}}));
    }

    void screenChanges_data()
    {
        QTest::addColumn<QList<Screen>>("before");
        QTest::addColumn<QList<Screen>>("after");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("connecting a screen")
            << QList{kA} << QList{kA, kB}
            << QStringList{u"appeared B"_qs, u"active Desktop: [ScreenID: 000B SpaceID: ]"_qs};
        QTest::newRow("disconnecting a screen")
            << QList{kA, kB} << QList{kA} << QStringList{u"disappeared B (known: A B)"_qs};
        QTest::newRow("swapping one screen for another")
            << QList{kA, kB} << QList{kA, kC}
            << QStringList{u"disappeared B (known: A B)"_qs, u"appeared C"_qs,
                           u"active Desktop: [ScreenID: 000C SpaceID: ]"_qs};
        // Here both disappearances are sent before either appearance, and each still sees both old
        // screens.
        QTest::newRow("all gone before any new, each new with its desktop")
            << QList{kA, kB} << QList{kC, kD}
            << QStringList{u"disappeared A (known: A B)"_qs,
                           u"disappeared B (known: A B)"_qs,
                           u"appeared C"_qs,
                           u"active Desktop: [ScreenID: 000C SpaceID: ]"_qs,
                           u"appeared D"_qs,
                           u"active Desktop: [ScreenID: 000D SpaceID: ]"_qs};
        // Screens are matched by identifier, not by name: the same name A with B's identifier
        // counts as one removal and one addition.
        QTest::newRow("another display on the same connector")
            << QList{kA} << QList{FakeDesktopServer::makeScreen(u"A"_qs, kIdB, kA.frame)}
            << QStringList{u"disappeared A (known: A)"_qs, u"appeared A"_qs,
                           u"active Desktop: [ScreenID: 000B SpaceID: ]"_qs};
        QTest::newRow("from no screen")
            << QList<Screen>{} << QList{kA}
            << QStringList{u"appeared A"_qs, u"active Desktop: [ScreenID: 000A SpaceID: ]"_qs};
    }

    void screenChanges()
    {
        QFETCH(QList<Screen>, before);
        QFETCH(QList<Screen>, after);
        QFETCH(QStringList, events);
        m_server->setScreens(before);
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);

        m_server->setScreens(after);
        Q_EMIT m_server->screenParametersChanged();
        // One 10 ms tick of the poll is enough to read the new list and send every signal.
        m_clock.advance(10ms);
        QCOMPARE(m_events, events);
        QCOMPARE(monitor.screens(), after);
        QList<Desktop> desktops;
        for (const Screen& s : after)
            desktops.append({Screens::canonicalIdentifier(s).value(), QString(), true});
        QCOMPARE(monitor.desktops(), desktops);
        // Nothing more while the poll runs on with an unchanged list.
        m_clock.advance(100ms);
        QCOMPARE(m_events, events);
        QCOMPARE(m_sink->lines().last().level, Brannox::LogLevel::Debug);
    }

    void logsEachChange()
    {
        m_server->setScreens({kA, kB});
        DesktopMonitor monitor(*m_server, fast());
        m_server->setScreens({kA, kC});
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(10ms);
        QCOMPARE(
            m_sink->texts(),
            (QStringList{u"Screen removed: Screen [id: B frame: (1920.0, 0.0, 1920.0, 1080.0)]"_qs,
                         u"Screen added: Screen [id: 000C frame: (1920.0, 0.0, 2560.0, 1440.0)]"_qs,
                         u"Active Desktop Changed: Desktop: [ScreenID: 000C SpaceID: ]"_qs}));
        for (const auto& line : m_sink->lines()) {
            QCOMPARE(line.level, Brannox::LogLevel::Debug);
            QCOMPARE(line.origin.file, u"Tirvelle/DesktopMonitor"_qs);
        }
        // The first line comes from the list check and the third from the active-desktop send.
        QCOMPARE(m_sink->lines()[0].origin.function, u"checkForScreenChanges()"_qs);
        QCOMPARE(m_sink->lines()[2].origin.function, u"sendDesktopIsActiveIsChanged(desktop:)"_qs);
    }

    void newScreenWithoutIdentifier()
    {
        m_server->setScreens({kA});
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);
        m_server->setScreens({kA, kNoId});
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(10ms);
        // A screen without an identifier still appears but gets no active-desktop signal.
        QCOMPARE(m_events, QStringList{u"appeared Projector"_qs});
        m_clock.advance(50ms);
        // No retry: five more ticks send nothing further.
        QCOMPARE(m_events, QStringList{u"appeared Projector"_qs});
        QCOMPARE(m_sink->texts(),
                 (QStringList{
                     u"Screen added: Screen [id: Projector frame: (0.0, 1080.0, 800.0, 600.0)]"_qs,
                     u"Error count of active desktops (0 on Screen: Screen [id: Projector frame: "
                     "(0.0, 1080.0, 800.0, 600.0)]"_qs,
                     u"Screen Desktops are empty"_qs}));
        // The missing desktop is logged twice at error level; the addition itself stays at debug
        // level.
        QCOMPARE(m_sink->lines()[1].level, Brannox::LogLevel::Error);
        QCOMPARE(m_sink->lines()[2].level, Brannox::LogLevel::Error);
    }

    void unchangedListRefreshesTheKnownScreens()
    {
        m_server->setScreens({kA});
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);
        Screen docked = kA;
        docked.visibleFrame = QRectF(0, 32, 1920, 1048);
        m_server->setScreens({docked});
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(10ms);
        // Same identifier with a new visible frame: the stored screen is replaced, yet no signal
        // or log line is sent.
        QCOMPARE(monitor.screens(), QList<Screen>{docked});
        // 10 + 290 = 300 ms, the full 30 ticks, so the poll has ended.
        m_clock.advance(290ms);
        QVERIFY(!monitor.isPolling());
        QCOMPARE(m_events, QStringList());
        QCOMPARE(m_sink->texts(), QStringList());
    }

    void pollEndsAfterItsTicks()
    {
        m_server->setScreens({kA});
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);
        // A direct call starts polling at once, with no throttle delay.
        monitor.checkForScreenChanges();
        QVERIFY(monitor.isPolling());
        // 30 ticks of 10 ms.
        m_clock.advance(290ms);
        QVERIFY(monitor.isPolling());
        m_clock.advance(10ms);
        QVERIFY(!monitor.isPolling());
        // After the poll a change goes unseen until the next notification.
        m_server->setScreens({kA, kB});
        m_clock.advance(100ms);
        QCOMPARE(m_events, QStringList());
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(10ms);
        // The two events are B appearing and its active-desktop signal.
        QCOMPARE(m_events.size(), 2);
    }

    void pollEndsAfterItsTimeoutWithoutChange()
    {
        m_server->setScreens({kA});
        // The tick count here is too large to matter; the 100 ms time-out decides.
        DesktopMonitor monitor(*m_server, {50ms, 10ms, 100000, 100ms});
        monitor.checkForScreenChanges();
        // 100000 ticks would take 1000 s; the time-out, counted from the first list read at
        // the first tick, ends the poll instead.
        m_clock.advance(109ms);
        // Ticks start at 10 ms, so the poll ends at 10 + 100 = 110 ms.
        QVERIFY(monitor.isPolling());
        m_clock.advance(1ms);
        QVERIFY(!monitor.isPolling());
    }

    void burstOfNotificationsIsThrottled()
    {
        m_server->setScreens({kA});
        // A short poll and a long interval, so the two deliveries can be told apart.
        DesktopMonitor monitor(*m_server, {600ms, 5ms, 20, 60s});
        record(monitor);
        m_server->setScreens({kA, kB});
        for (int i = 0; i < 5; ++i)
            Q_EMIT m_server->screenParametersChanged();
        // The first notification is delivered at once...
        QVERIFY(monitor.isPolling());
        m_clock.advance(5ms);
        // The first tick, at 5 ms, sees B: it appears and gets its active desktop.
        QCOMPARE(m_events.size(), 2);
        m_clock.advance(95ms);
        // 20 ticks of 5 ms end the first poll at 100 ms.
        QVERIFY(!monitor.isPolling());
        // ...the rest of the burst once, at the end of the interval, as a fresh poll.
        m_clock.advance(499ms);
        QVERIFY(!monitor.isPolling());
        m_clock.advance(1ms);
        // The folded notifications start one new poll at 600 ms, one interval after the first.
        QVERIFY(monitor.isPolling());
        m_clock.advance(100ms);
        QVERIFY(!monitor.isPolling());
        m_clock.advance(800ms);
        // No third poll and no repeated signals: the second poll finds the list unchanged.
        QVERIFY(!monitor.isPolling());
        QCOMPARE(m_events.size(), 2);
    }

    void newNotificationRestartsThePoll()
    {
        m_server->setScreens({kA});
        DesktopMonitor monitor(*m_server, {10ms, 10ms, 30, 60s});
        record(monitor);
        monitor.checkForScreenChanges();
        // The throttle interval is 10 ms here, and direct calls start polling regardless of it.
        m_clock.advance(200ms);
        QVERIFY(monitor.isPolling());
        // Restarted from tick zero, the new poll outlives the old one's 300 ms.
        monitor.checkForScreenChanges();
        // Restarted at 200 ms, the poll ends at 200 + 300 = 500 ms.
        m_clock.advance(299ms);
        QVERIFY(monitor.isPolling());
        m_clock.advance(1ms);
        QVERIFY(!monitor.isPolling());
    }

    void listenerMayRestartThePoll()
    {
        m_server->setScreens({kA});
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);
        connect(&monitor, &DesktopMonitor::screenAppeared, &monitor,
                [&monitor] { monitor.checkForScreenChanges(); });
        m_server->setScreens({kA, kB});
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(10ms);
        QCOMPARE(m_events.size(), 2);
        QVERIFY(monitor.isPolling());
        m_clock.advance(100ms);
        QCOMPARE(m_events.size(), 2);
    }

    void releasedMonitorSendsNothing()
    {
        m_server->setScreens({kA});
        auto monitor = std::make_unique<DesktopMonitor>(*m_server, fast());
        record(*monitor);
        Q_EMIT m_server->screenParametersChanged();
        QVERIFY(monitor->isPolling());
        // Once the monitor is destroyed, neither the later notification nor the clock advance may
        // deliver any signal.
        monitor.reset();
        m_server->setScreens({kA, kB});
        Q_EMIT m_server->screenParametersChanged();
        m_clock.advance(100ms);
        QCOMPARE(m_events, QStringList());
    }

    void spaceSwitchesSendNothing()
    {
        m_server->setScreens({kA, kB});
        DesktopMonitor monitor(*m_server, fast());
        record(monitor);
        // Switching spaces changes the virtual desktops but sends no signal and starts no poll.
        m_server->setVirtualDesktops(VirtualDesktops{4, 2});
        Q_EMIT m_server->activeSpaceChanged();
        m_server->setVirtualDesktops(VirtualDesktops{3, 0});
        Q_EMIT m_server->activeSpaceChanged();
        m_clock.advance(100ms);
        QCOMPARE(m_events, QStringList());
        QVERIFY(!monitor.isPolling());
    }

private:
    void record(DesktopMonitor& monitor)
    {
        connect(&monitor, &DesktopMonitor::screenAppeared, this,
                [this](const Screen& s) { m_events.append(u"appeared "_qs + s.name); });
        connect(&monitor, &DesktopMonitor::screenDisappeared, this,
                [this, &monitor](const Screen& s) {
                    // Collects the names that screens() holds when the signal arrives, which shows
                    // when the stored list is updated.
                    QStringList known;
                    for (const Screen& k : monitor.screens())
                        known.append(k.name);
                    m_events.append(u"disappeared "_qs + s.name + u" (known: "_qs +
                                    known.join(u' ') + u')');
                });
        connect(&monitor, &DesktopMonitor::activeDesktopChanged, this,
                [this](const Desktop& d) { m_events.append(u"active "_qs + d.description()); });
        connect(&monitor, &DesktopMonitor::desktopRemoved, this,
                [this](const Desktop& d) { m_events.append(u"removed "_qs + d.description()); });
    }

    // Declared before the scope, so it outlives it; the scope is reset in cleanupTestCase.
    ManualClock m_clock;
    std::unique_ptr<Test::SharedClockScope> m_clockScope;
    std::unique_ptr<FakeDesktopServer> m_server;
    std::shared_ptr<Test::FakeLogSink> m_sink;
    QStringList m_events;
};

TIRVELLE_TEST_MAIN(TestDesktopMonitor)
#include "tst_DesktopMonitor.moc"
