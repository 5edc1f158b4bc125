#include "Brannox/Foundation/Ticker.h"
#include "Brannox/Platform/SystemClock.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using namespace Brannox;
using Tirvelle::Test::ManualClock;
using namespace std::chrono_literals;

// The clock the framework and the application take time and timers from, the manual clock the
// tests move by hand, and the shared ticker.
class ClockTest : public QObject
{
    Q_OBJECT

    static qint64 ms(const ManualClock& clock)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.elapsed()).count();
    }

private Q_SLOTS:
    // Timers fire in the order of their times, each with the clock at its own time; timers
    // due together fire in the order they were started; a repeating one keeps its rhythm.
    void manualTimersFireInOrder()
    {
        ManualClock clock;
        QStringList log;
        auto b =
            clock.startSingleShot(300ms, [&] { log << QStringLiteral("b@%1").arg(ms(clock)); });
        auto a =
            clock.startSingleShot(100ms, [&] { log << QStringLiteral("a@%1").arg(ms(clock)); });
        auto tie =
            clock.startSingleShot(300ms, [&] { log << QStringLiteral("tie@%1").arg(ms(clock)); });
        auto every =
            clock.startRepeating(250ms, [&] { log << QStringLiteral("r@%1").arg(ms(clock)); });
        clock.advance(99ms);
        QVERIFY(log.isEmpty());
        clock.advance(901ms);
        QCOMPARE(log,
                 (QStringList{"a@100", "r@250", "b@300", "tie@300", "r@500", "r@750", "r@1000"}));
        QCOMPARE(ms(clock), 1000);
        QVERIFY(!a->isActive());
        QVERIFY(every->isActive());
        every.reset();
        clock.advance(10s);
        QCOMPARE(log.size(), 7);
    }

    // A timer started from a call within the step fires within it too; one ended from a call
    // does not fire; a timer may end itself.
    void manualTimersStartedAndEndedWhileFiring()
    {
        ManualClock clock;
        QStringList log;
        std::unique_ptr<ClockTimer> later;
        std::unique_ptr<ClockTimer> victim;
        std::unique_ptr<ClockTimer> self;
        auto first = clock.startSingleShot(100ms, [&] {
            later = clock.startSingleShot(
                50ms, [&] { log << QStringLiteral("later@%1").arg(ms(clock)); });
            victim.reset();
        });
        victim = clock.startSingleShot(120ms, [&] { log << QStringLiteral("victim"); });
        self = clock.startRepeating(30ms, [&] {
            log << QStringLiteral("self@%1").arg(ms(clock));
            self.reset();
        });
        clock.advance(1s);
        QCOMPARE(log, (QStringList{"self@30", "later@150"}));
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    void wallTimeFollowsAndJumps()
    {
        const QDateTime start(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC);
        ManualClock clock(start);
        clock.advance(1500ms);
        QCOMPARE(clock.now(), start.addMSecs(1500));
        const auto steady = clock.steadyNow();
        int fired = 0;
        auto timer = clock.startSingleShot(1s, [&] { ++fired; });
        clock.setNow(start.addDays(-1));
        QCOMPARE(clock.steadyNow(), steady);
        QCOMPARE(fired, 0);
        clock.advance(1s);
        QCOMPARE(fired, 1);
        QCOMPARE(clock.now(), start.addDays(-1).addSecs(1));
    }

    // A fire-and-forget call goes with its context.
    void singleShotEndsWithItsContext()
    {
        ManualClock clock;
        int fired = 0;
        auto context = std::make_unique<QObject>();
        clock.singleShot(1s, context.get(), [&] { ++fired; });
        clock.singleShot(2s, context.get(), [&] { ++fired; });
        clock.advance(1s);
        QCOMPARE(fired, 1);
        context.reset();
        clock.advance(5s);
        QCOMPARE(fired, 1);
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // The real clock on the event loop: a single shot never fires before its time, a repeating
    // one keeps firing, and a timer can end itself from its own call.
    void systemTimersOnTheEventLoop()
    {
        SystemClock clock;
        const auto started = clock.steadyNow();
        std::optional<Clock::Duration> firedAfter;
        auto once = clock.startSingleShot(30ms, [&] { firedAfter = clock.steadyNow() - started; });
        int repeats = 0;
        std::unique_ptr<ClockTimer> every;
        every = clock.startRepeating(10ms, [&] {
            if (++repeats == 3)
                every.reset();
        });
        QTRY_VERIFY(firedAfter && !every);
        QVERIFY(*firedAfter >= 30ms);
        QVERIFY(!once->isActive());
        QCOMPARE(repeats, 3);

        // Ended before its time: it never fires.
        bool fired = false;
        auto ended = clock.startSingleShot(20ms, [&] { fired = true; });
        ended.reset();
        auto sentinel = clock.startSingleShot(60ms, [] {});
        QTRY_VERIFY(!sentinel->isActive());
        QVERIFY(!fired);
    }

    // Subscribers of one cadence share one timer; an anchored cadence ticks on its anchor's
    // rhythm; the timer goes with the last subscriber.
    void tickerSharesATimerPerCadence()
    {
        ManualClock clock;
        Ticker& ticker = clock.ticker();
        QList<qint64> free1, free2, anchored;
        auto a = ticker.subscribe({40ms, std::nullopt}, [&] { free1 << ms(clock); });
        clock.advance(15ms);
        auto b = ticker.subscribe({40ms, std::nullopt}, [&] { free2 << ms(clock); });
        auto c = ticker.subscribe({1s, clock.steadyNow() + 250ms}, [&] { anchored << ms(clock); });
        QCOMPARE(ticker.timerCount(), std::size_t(2));
        QCOMPARE(clock.pendingTimers(), std::size_t(2));
        clock.advance(1285ms); // to 1.3 s
        QCOMPARE(free1, (QList<qint64>{40,  80,  120,  160,  200,  240,  280,  320,  360,  400, 440,
                                       480, 520, 560,  600,  640,  680,  720,  760,  800,  840, 880,
                                       920, 960, 1000, 1040, 1080, 1120, 1160, 1200, 1240, 1280}));
        QCOMPARE(free2, free1);
        QCOMPARE(anchored, (QList<qint64>{265, 1265}));
        a.reset();
        QCOMPARE(ticker.timerCount(), std::size_t(2));
        b.reset();
        QCOMPARE(ticker.timerCount(), std::size_t(1));
        c.reset();
        QCOMPARE(ticker.timerCount(), std::size_t(0));
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // Anchors of one period within 5 % of it of each other share a timer, whichever comes
    // first: each ticks at the latest of its group's anchors, never before its own anchor and at
    // most 50 ms after it; an anchor too far from every group gets a timer of its own, and an
    // anchor a period or more ahead is not ticked before it.
    void tickerGroupsNearbyAnchors()
    {
        ManualClock clock;
        Ticker& ticker = clock.ticker();
        QCOMPARE(Ticker::slack(1s), Clock::Duration(50ms));
        const QList<qint64> anchors{100, 130, 170, 90, 1300, 1340, 2125};
        QList<QList<qint64>> ticks(anchors.size());
        std::vector<std::unique_ptr<Ticker::Subscription>> subscriptions;
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            subscriptions.push_back(
                ticker.subscribe({1s, clock.steadyNow() + std::chrono::milliseconds(anchors[i])},
                                 [&, i] { ticks[i] << ms(clock); }));
        }
        // 90, 100 and 130 tick at 130; 170 alone (40 after 130 would make 100 late by 70);
        // 1300 and 1340 at 340 a period on; 2125 with 130, from its own anchor on.
        QCOMPARE(ticker.timerCount(), std::size_t(3));
        clock.advance(3s);
        QCOMPARE(ticks[0], (QList<qint64>{130, 1130, 2130}));
        QCOMPARE(ticks[1], ticks[0]);
        QCOMPARE(ticks[3], ticks[0]);
        QCOMPARE(ticks[2], (QList<qint64>{170, 1170, 2170}));
        QCOMPARE(ticks[4], (QList<qint64>{1340, 2340}));
        QCOMPARE(ticks[5], ticks[4]);
        QCOMPARE(ticks[6], (QList<qint64>{2130}));
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            QVERIFY2(ticks[i].first() >= anchors[i] && ticks[i].first() <= anchors[i] + 50,
                     qPrintable(QString::number(anchors[i])));
        }
        subscriptions.clear();
        QCOMPARE(ticker.timerCount(), std::size_t(0));
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // Anchors that join the shared rhythm tick together whatever their phase: the first sets
    // it, each later one ticks from the rhythm's first tick at or after its anchor (never
    // before it, less than a period after it), and one that finds the rhythm gone starts it
    // anew on its own anchor. The free cadence of the period ticks on the same timer.
    void tickerSharedRhythm_data()
    {
        QTest::addColumn<QList<qint64>>("anchors");
        QTest::addColumn<QList<qint64>>("firstTicks");
        QTest::newRow("alone") << QList<qint64>{250} << QList<qint64>{250};
        QTest::newRow("a period's parts apart") << QList<qint64>{100, 130, 170, 90, 640, 999}
                                                << QList<qint64>{100, 1100, 1100, 100, 1100, 1100};
        QTest::newRow("an anchor a period ahead")
            << QList<qint64>{300, 2450} << QList<qint64>{300, 3300};
        QTest::newRow("an anchor already past")
            << QList<qint64>{300, -400} << QList<qint64>{300, 300};
    }
    void tickerSharedRhythm()
    {
        QFETCH(QList<qint64>, anchors);
        QFETCH(QList<qint64>, firstTicks);
        ManualClock clock;
        Ticker& ticker = clock.ticker();
        clock.advance(1s);
        const qint64 origin = ms(clock);
        QList<QList<qint64>> ticks(anchors.size());
        std::vector<std::unique_ptr<Ticker::Subscription>> subscriptions;
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            const auto anchor = clock.steadyNow() + std::chrono::milliseconds(anchors[i]);
            subscriptions.push_back(
                ticker.subscribe({1s, anchor, true}, [&, i] { ticks[i] << ms(clock) - origin; }));
            QCOMPARE(ticker.nextTick(*subscriptions.back()),
                     clock.steadyNow() + std::chrono::milliseconds(firstTicks[i]));
        }
        QList<qint64> free;
        auto unanchored = ticker.subscribe({1s, std::nullopt}, [&] { free << ms(clock) - origin; });
        QCOMPARE(ticker.timerCount(), std::size_t(1));
        clock.advance(4s);
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            QVERIFY(!ticks[i].isEmpty());
            QCOMPARE(ticks[i].first(), firstTicks[i]);
            QVERIFY(ticks[i].first() >= anchors[i]);
            QVERIFY(ticks[i].first() < std::max<qint64>(anchors[i], 0) + 1000);
            for (qsizetype k = 1; k < ticks[i].size(); ++k)
                QCOMPARE(ticks[i][k] - ticks[i][k - 1], 1000);
        }
        QCOMPARE(free.first() % 1000, firstTicks.first() % 1000);

        // Gone with its last subscriber; the next anchor sets a rhythm of its own.
        subscriptions.clear();
        unanchored.reset();
        QCOMPARE(ticker.timerCount(), std::size_t(0));
        QList<qint64> again;
        const qint64 restart = ms(clock);
        auto next = ticker.subscribe({1s, clock.steadyNow() + 420ms, true},
                                     [&] { again << ms(clock) - restart; });
        clock.advance(2s);
        QCOMPARE(again, (QList<qint64>{420, 1420}));
    }

    // A subscriber may end its own subscription, or another's, from its tick.
    void tickerSubscribersEndWhileTicking()
    {
        ManualClock clock;
        Ticker& ticker = clock.ticker();
        int ticksA = 0;
        int ticksB = 0;
        std::unique_ptr<Ticker::Subscription> a;
        std::unique_ptr<Ticker::Subscription> b;
        a = ticker.subscribe({1s, std::nullopt}, [&] {
            ++ticksA;
            b.reset();
            a.reset();
        });
        b = ticker.subscribe({1s, std::nullopt}, [&] { ++ticksB; });
        clock.advance(5s);
        QCOMPARE(ticksA, 1);
        QCOMPARE(ticksB, 0);
        QCOMPARE(ticker.timerCount(), std::size_t(0));
    }
};

TIRVELLE_TEST_MAIN(ClockTest)
#include "tst_Clock.moc"
