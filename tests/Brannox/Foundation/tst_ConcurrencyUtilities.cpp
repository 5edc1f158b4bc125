/*
 * Tests Counter, TaskSleep and LatestResult. Counter hands out consecutive numbers starting at
 * zero, and no two calls get the same number even across threads. TaskSleep turns seconds into
 * whole nanoseconds and rejects values that are negative, not finite or too large. Its sleep
 * future follows the shared clock, which a ManualClock can replace for exact timing, and
 * cancelling it or giving an out-of-range duration ends it as cancelled. LatestResult delivers
 * only the result of the most recently watched future, and delivers nothing once its owner is
 * gone.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Counter.h"
#include "Brannox/Foundation/LatestResult.h"
#include "Brannox/Foundation/TaskSleep.h"
#include "tests/Support/ManualClock.h"

#include <QFutureWatcher>
#include <QPromise>

#include <memory>
#include <thread>

using namespace Brannox;
using namespace std::chrono_literals;

class ConcurrencyUtilitiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // next() returns the value before counting on. The four picks are 0, 1, 2 and 3, which modulo
    // 3 give 0, 1, 2, 0, and value() then reads 4; increment() adds one without returning
    // anything.
    void counterPicksInTurn()
    {
        Counter counter;
        QList<qint64> picks;
        for (int i = 0; i < 4; ++i)
            picks << counter.next() % 3;
        QCOMPARE(picks, (QList<qint64>{0, 1, 2, 0}));
        QCOMPARE(counter.value(), 4);
        counter.increment();
        QCOMPARE(counter.value(), 5);
    }

    void concurrentPicksNeverShareANumber()
    {
        Counter counter;
        constexpr int threads = 8;
        constexpr int picksEach = 20000;
        std::vector<std::vector<qint64>> picks(threads);
        {
            std::vector<std::jthread> workers;
            for (int t = 0; t < threads; ++t) {
                // Each worker writes only its own vector, so the picks need no locking; the
                // counter is the only state the threads share.
                workers.emplace_back([&counter, &mine = picks[t]] {
                    for (int i = 0; i < picksEach; ++i)
                        mine.push_back(counter.next());
                });
            }
        }
        // 8 threads times 20000 picks give 160000 numbers. If all of them are distinct and lie in
        // 0..159999, they cover exactly that range, with none repeated or skipped.
        std::vector<bool> seen(threads * picksEach, false);
        for (const auto& mine : picks) {
            for (qint64 number : mine) {
                QVERIFY(number >= 0 && number < qint64(seen.size()));
                QVERIFY2(!seen[number], "two picks got the same number");
                seen[number] = true;
            }
        }
    }

    // Fractions of a nanosecond are dropped: 1.9999999999 s is 1999999999.9 ns and gives
    // 1999999999. Half a nanosecond below zero comes out as 0, while a whole nanosecond below zero
    // is rejected. 2^64 ns, infinity and NaN have no result, while 580 years, about 1.83e19 ns,
    // still fits below 2^64.
    void sleepNanoseconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<std::optional<quint64>>("expected");
        QTest::newRow("zero") << 0.0 << std::optional<quint64>(0);
        QTest::newRow("half") << 0.5 << std::optional<quint64>(500000000);
        QTest::newRow("fraction dropped") << 1.9999999999 << std::optional<quint64>(1999999999);
        QTest::newRow("just below zero") << -0.0000000005 << std::optional<quint64>(0);
        QTest::newRow("minus one nanosecond") << -0.000000001 << std::optional<quint64>();
        QTest::newRow("negative") << -3.0 << std::optional<quint64>();
        QTest::newRow("580 years")
            << 580.0 * 365 * 86400 << std::optional<quint64>(18290880000000000000ull);
        QTest::newRow("2^64 ns") << 18446744073.709551616 << std::optional<quint64>();
        QTest::newRow("infinite") << qInf() << std::optional<quint64>();
        QTest::newRow("not a number") << qQNaN() << std::optional<quint64>();
    }

    void sleepNanoseconds()
    {
        QFETCH(double, seconds);
        QTEST(TaskSleep::nanoseconds(seconds), "expected");
    }

    // A sleep ends at its time to the nanosecond: not a tenth of it, not a moment before, and
    // not later.
    void sleepEndsAtItsTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("nanoseconds");
        QTest::newRow("two seconds") << 2.0 << qint64(2'000'000'000);
        QTest::newRow("fraction dropped") << 1.9999999999 << qint64(1'999'999'999);
        QTest::newRow("a day") << 86400.0 << qint64(86'400'000'000'000);
        QTest::newRow("zero") << 0.0 << qint64(0);
    }
    // The clock moves first by a tenth of the time and then to one nanosecond short, and the sleep
    // must still be running after both steps; the last nanosecond must finish it without
    // cancelling it. For 2 s the steps are 200000000 ns, 1799999999 ns and 1 ns. A zero sleep
    // takes only the last step.
    void sleepEndsAtItsTime()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, nanoseconds);
        Tirvelle::Test::ManualClock clock;
        // With the manual clock installed as the shared one, the sleep below waits on the manual
        // clock's time, so only the advance calls move it forward.
        Tirvelle::Test::SharedClockScope installed(clock);
        QFuture<void> sleep = TaskSleep::sleep(seconds);
        if (nanoseconds > 0) {
            clock.advance(std::chrono::nanoseconds(nanoseconds / 10));
            QVERIFY(!sleep.isFinished());
            clock.advance(std::chrono::nanoseconds(nanoseconds - nanoseconds / 10 - 1));
            QVERIFY(!sleep.isFinished());
        }
        clock.advance(1ns);
        QVERIFY(sleep.isFinished());
        QVERIFY(!sleep.isCanceled());
    }

    // This runs on the real clock. The continuation is attached with this as its context, so it
    // runs on the test's thread, and QTRY_VERIFY spins the event loop until it has run.
    void sleepFinishes()
    {
        bool done = false;
        TaskSleep::sleep(0.01).then(this, [&done] { done = true; });
        QTRY_VERIFY(done);
    }

    // Cancelling the hour-long sleep must end it early as cancelled, so the then() continuation is
    // skipped and only onCanceled runs.
    void cancellingEndsTheSleepEarly()
    {
        bool ran = false;
        bool cancelled = false;
        QFuture<void> sleep = TaskSleep::sleep(3600);
        auto next = sleep.then(this, [&ran] { ran = true; }).onCanceled(this, [&cancelled] {
            cancelled = true;
        });
        sleep.cancel();
        QTRY_VERIFY(cancelled);
        QVERIFY(!ran);
    }

    void aSleepOutOfRangeIsCancelled()
    {
        // A negative duration is rejected at once: the returned future is already finished and
        // cancelled before any event loop runs.
        QFuture<void> sleep = TaskSleep::sleep(-5);
        QVERIFY(sleep.isCanceled());
        QVERIFY(sleep.isFinished());
    }

    // Steps: "w" watches the next fetch, "fN" finishes fetch N (its result "rN") and lets the
    // owner's thread take in what that finish posts.
    void onlyTheNewestFetchIsDelivered_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("delivered");
        QTest::newRow("one") << "w f0" << QStringList{"r0"};
        QTest::newRow("the older finishes last") << "w w f1 f0" << QStringList{"r1"};
        QTest::newRow("the older finishes first") << "w w f0 f1" << QStringList{"r1"};
        QTest::newRow("the newest between") << "w w w f0 f2 f1" << QStringList{"r2"};
        QTest::newRow("one after another") << "w f0 w f1" << QStringList{"r0", "r1"};
        QTest::newRow("a stale one after a newer was delivered")
            << "w w f1 w f0 f2" << QStringList{"r1", "r2"};
    }
    // Trace of "w w f1 w f0 f2": r1 is delivered because fetch 1 is the newest when it finishes.
    // Fetch 0 finishing later is stale and dropped, since fetch 2 is now watched, and r2 follows.
    void onlyTheNewestFetchIsDelivered()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, delivered);
        QObject owner;
        LatestResult<QString> latest(&owner);
        std::vector<std::unique_ptr<QPromise<QString>>> fetches;
        QStringList results;
        for (const QString& step : steps.split(u' ')) {
            if (step == u"w") {
                auto& promise = fetches.emplace_back(std::make_unique<QPromise<QString>>());
                promise->start();
                latest.watch(promise->future(),
                             [&results](const QString& result) { results.append(result); });
                continue;
            }
            // The number after "f" indexes the fetches in watch order, so f0 is the first fetch
            // that was watched.
            const auto number = step.mid(1).toUInt();
            QPromise<QString>& promise = *fetches.at(number);
            promise.addResult(u"r"_qs + QString::number(number));
            promise.finish();
            // A watcher of the same future set after the finish hears of it after the others.
            QFutureWatcher<QString> after;
            QSignalSpy finished(&after, &QFutureWatcherBase::finished);
            after.setFuture(promise.future());
            QVERIFY(finished.wait());
        }
        QCOMPARE(results, delivered);
    }

    // The owner takes its watchers along: a fetch finishing after it is gone delivers nothing.
    void aFetchOutlivingItsOwnerDeliversNothing()
    {
        // The promise finishes only after LatestResult and its owner are destroyed. Waiting for a
        // second watcher's finished signal lets any queued delivery run, and the callback must
        // still never be called.
        QPromise<QString> promise;
        promise.start();
        bool delivered = false;
        {
            QObject owner;
            LatestResult<QString> latest(&owner);
            latest.watch(promise.future(), [&delivered](const QString&) { delivered = true; });
        }
        promise.addResult(u"late"_qs);
        promise.finish();
        QFutureWatcher<QString> after;
        QSignalSpy finished(&after, &QFutureWatcherBase::finished);
        after.setFuture(promise.future());
        QVERIFY(finished.wait());
        QVERIFY(!delivered);
    }
};

TIRVELLE_TEST_MAIN(ConcurrencyUtilitiesTest)
#include "tst_ConcurrencyUtilities.moc"
