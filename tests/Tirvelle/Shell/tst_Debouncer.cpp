#include "Tirvelle/Shell/Debouncer.h"

#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

using namespace Tirvelle;
using namespace std::chrono_literals;

class DebouncerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBurstRunsOnlyTheLastRequestDelayAfterIt()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, clock.makeTimer());
        QList<std::pair<int, std::chrono::milliseconds>> runs;
        for (int request = 1; request <= 3; ++request) {
            debouncer.debounce([&, request] { runs.append({request, clock.now}); });
            clock.advance(1000ms);
        }
        clock.advance(3999ms); // 6.999 s: the third request is 4.999 s old
        QVERIFY(runs.isEmpty());
        QVERIFY(debouncer.isPending());
        clock.advance(1ms);
        QCOMPARE(runs, (QList<std::pair<int, std::chrono::milliseconds>>{{3, 7000ms}}));
        QVERIFY(!debouncer.isPending());
        clock.advance(60s);
        QCOMPARE(runs.size(), 1);
    }

    void cancelDropsTheWaitingAction()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, clock.makeTimer());
        int runs = 0;
        debouncer.debounce([&] { ++runs; });
        clock.advance(2s);
        debouncer.cancel();
        clock.advance(10s);
        QCOMPARE(runs, 0);
        // Still usable afterwards.
        debouncer.debounce([&] { ++runs; });
        clock.advance(5s);
        QCOMPARE(runs, 1);
    }

    void aRequestFromInsideTheActionStartsANewWait()
    {
        Test::ManualClock clock;
        Debouncer debouncer(5000ms, clock.makeTimer());
        QList<std::chrono::milliseconds> runs;
        debouncer.debounce([&] {
            runs.append(clock.now);
            debouncer.debounce([&] { runs.append(clock.now); });
        });
        clock.advance(20s);
        QCOMPARE(runs, (QList<std::chrono::milliseconds>{5000ms, 10000ms}));
    }

    void theDefaultTimerRunsOnTheEventLoop()
    {
        Debouncer debouncer(10ms);
        int last = 0;
        debouncer.debounce([&] { last = 1; });
        debouncer.debounce([&] { last = 2; });
        QCOMPARE(last, 0);
        QTRY_COMPARE(last, 2);
        QVERIFY(!debouncer.isPending());
    }
};

TIRVELLE_TEST_MAIN(DebouncerTest)
#include "tst_Debouncer.moc"
