/*
 * Tests the debouncer against a manual clock. A request replaces any waiting one and restarts the
 * delay, and an optional maximum wait caps how long a stream of requests can hold the action back.
 * Cancel drops the waiting action, and a request made from inside the action starts a fresh wait.
 * Every test except the last passes its own clock, so advance fires due runs synchronously and
 * times can be read exactly; the last uses the default shared clock on the real event loop.
 */
#include "Tirvelle/Shell/Debouncer.h"

#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

using namespace Tirvelle;
using namespace std::chrono_literals;

// When a run happens (ms) and which request it runs.
using Runs = QList<std::pair<int, int>>;

class DebouncerTest : public QObject
{
    Q_OBJECT

    static std::chrono::milliseconds at(const Test::ManualClock& clock)
    {
        // Truncates the clock's elapsed time to whole milliseconds, so runs compare against ms
        // literals.
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.elapsed());
    }

private Q_SLOTS:
    void aBurstRunsOnlyTheLastRequestDelayAfterIt()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, std::nullopt, clock);
        QList<std::pair<int, std::chrono::milliseconds>> runs;
        for (int request = 1; request <= 3; ++request) {
            debouncer.debounce([&, request] { runs.append({request, at(clock)}); });
            clock.advance(1000ms);
        }
        clock.advance(3999ms); // 6.999 s: the third request is 4.999 s old
        QVERIFY(runs.isEmpty());
        QVERIFY(debouncer.isPending());
        clock.advance(1ms);
        // Due at 2000 + 5000 = 7000 ms; requests 1 and 2 never run.
        QCOMPARE(runs, (QList<std::pair<int, std::chrono::milliseconds>>{{3, 7000ms}}));
        QVERIFY(!debouncer.isPending());
        // The run happens once and does not repeat without a new request.
        clock.advance(60s);
        QCOMPARE(runs.size(), 1);
    }

    // Requests at the given times (ms), with a 5 s delay and the given maximum wait: when the
    // runs happen and which request each runs. A run due at the time of a request comes first.
    void maximumWait_data()
    {
        QTest::addColumn<int>("maxWait");
        QTest::addColumn<QList<int>>("requests");
        QTest::addColumn<Runs>("runs");

        QList<int> everySecond;
        for (int t = 0; t <= 12000; t += 1000)
            everySecond.append(t);
        QList<int> every40ms;
        for (int t = 0; t < 11000; t += 40)
            every40ms.append(t);
        // everySecond holds 13 requests (0 to 12 s) and every40ms holds 275 (0 to 10.96 s). With a
        // 5 s cap, the run due at 5000 ms fires before the request at 5000 ms, so it runs request
        // 4; the next burst starts with request 5 and runs at 10000 ms. The last burst, from 10 s,
        // hits its cap at 15000 ms before its delay would end at 17000 ms.
        QTest::newRow("without it, a stream holds the action back until it ends")
            << 0 << everySecond << Runs{{17000, 12}};
        QTest::newRow("a stream runs 5 s after each burst's first request")
            << 5000 << everySecond << Runs{{5000, 4}, {10000, 9}, {15000, 12}};
        QTest::newRow("a fast stream, one run per burst")
            << 5000 << every40ms << Runs{{5000, 124}, {10000, 249}, {15000, 274}};
        QTest::newRow("a lone request waits the delay") << 5000 << QList<int>{0} << Runs{{5000, 0}};
        // The delay ends at 2000 + 5000 = 7000 ms, before the cap at 8000 ms.
        QTest::newRow("a short burst ends by the delay, before the maximum")
            << 8000 << QList<int>{0, 1000, 2000} << Runs{{7000, 2}};
        // The cap at 8000 ms runs request 7; the next burst starts at 8000 ms, so its cap at 16000
        // ms comes before its delay end at 17000 ms.
        QTest::newRow("a longer maximum caps a stream later")
            << 8000 << everySecond << Runs{{8000, 7}, {16000, 12}};
    }
    void maximumWait()
    {
        QFETCH(int, maxWait);
        QFETCH(QList<int>, requests);
        QFETCH(Runs, runs);

        Test::ManualClock clock;
        // A maxWait of 0 in the table stands for no maximum.
        Debouncer debouncer(
            5000ms, maxWait ? std::optional(std::chrono::milliseconds(maxWait)) : std::nullopt,
            clock);
        Runs ran;
        for (int i = 0; i < requests.size(); ++i) {
            // Advances to the request's absolute time; runs due at or before that time fire during
            // the advance, before the request is made.
            clock.advance(std::chrono::milliseconds(requests[i]) - clock.elapsed());
            debouncer.debounce([&, i] { ran.append({int(at(clock).count()), i}); });
        }
        // Long enough for every pending run to fire.
        clock.advance(60s);
        QCOMPARE(ran, runs);
    }

    void cancelDropsTheWaitingAction()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, 5000ms, clock);
        int runs = 0;
        debouncer.debounce([&] { ++runs; });
        clock.advance(2s);
        debouncer.cancel();
        clock.advance(10s);
        QCOMPARE(runs, 0);
        // Still usable afterwards, and the cancelled burst does not shorten the next one.
        debouncer.debounce([&] { ++runs; });
        // The new request came at 12 s and, with the cap also at 5 s, runs at 17 s, so the cap
        // counts from this burst and not from the cancelled request at 0.
        clock.advance(4999ms);
        QCOMPARE(runs, 0);
        clock.advance(1ms);
        QCOMPARE(runs, 1);
    }

    void aRequestFromInsideTheActionStartsANewWait()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, 5000ms, clock);
        QList<std::chrono::milliseconds> runs;
        debouncer.debounce([&] {
            runs.append(at(clock));
            // Re-entrant request: the debouncer must accept it while it is running an action.
            debouncer.debounce([&] { runs.append(at(clock)); });
        });
        clock.advance(20s);
        // The inner request, made at 5000 ms, runs 5000 ms later.
        QCOMPARE(runs, (QList<std::chrono::milliseconds>{5000ms, 10000ms}));
    }

    void theSharedClockRunsOnTheEventLoop()
    {
        // No clock is given, so the default shared clock and real timers are used.
        Debouncer debouncer(10ms);
        int last = 0;
        debouncer.debounce([&] { last = 1; });
        debouncer.debounce([&] { last = 2; });
        // Nothing runs synchronously; QTRY spins the event loop until the second action has run,
        // and the first never runs.
        QCOMPARE(last, 0);
        QTRY_COMPARE(last, 2);
        QVERIFY(!debouncer.isPending());
    }
};

TIRVELLE_TEST_MAIN(DebouncerTest)
#include "tst_Debouncer.moc"
