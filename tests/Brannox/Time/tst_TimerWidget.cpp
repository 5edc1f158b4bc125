/*
 * Tests TimerWidget's stored components, defaults, preview copy, sounds and notifications, and
 * above all how a run counts down against a fake clock. Before each test, init installs a
 * ManualClock and a RecordingSoundPlayer as the shared clock and sound player and points the
 * shared WidgetsContext at a FakeNotificationCenter; cleanup removes them in reverse order. Time
 * moves only through advance, which moves the steady clock, and setNow, which moves the wall clock
 * alone. Runs, pauses, sleep and clock jumps can therefore be replayed to the millisecond. Several
 * tests end by checking that no timer is left pending on the clock.
 */
#include "Brannox/Foundation/Ticker.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Time/TimerTime.h"
#include "Brannox/Time/TimerWidget.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/RecordingSoundPlayer.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

#include <cmath>

using Brannox::Components;
using Brannox::TimerWidget;
using Tirvelle::Test::FakeNotificationCenter;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::RecordingSoundPlayer;
using namespace std::chrono_literals;

class TestTimerWidget : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object; the scope below installs it for each test.
    ManualClock m_clock;
    // Held by pointer so init can install it and cleanup drop it for each test function.
    std::unique_ptr<Tirvelle::Test::SharedClockScope> m_clockScope;
    // Records each played sound name in names, which init clears.
    RecordingSoundPlayer m_sounds;
    std::unique_ptr<Tirvelle::Test::SharedSoundPlayerScope> m_soundScope;
    // Collects the notification requests it is given in added, which init clears.
    FakeNotificationCenter m_center;

    // A quiet run: no confetti window in these tests.
    static std::unique_ptr<TimerWidget> quietTimer()
    {
        // Built with false, unlike the preview built with true below.
        auto timer = std::make_unique<TimerWidget>(false);
        timer->setShowsConfetti(false);
        return timer;
    }

private Q_SLOTS:
    void init()
    {
        m_clockScope = std::make_unique<Tirvelle::Test::SharedClockScope>(m_clock);
        m_soundScope = std::make_unique<Tirvelle::Test::SharedSoundPlayerScope>(m_sounds);
        m_sounds.names.clear();
        m_center.added.clear();
        Brannox::WidgetsContext::shared().setNotificationCenter(&m_center);
    }
    void cleanup()
    {
        Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
        m_soundScope.reset();
        m_clockScope.reset();
    }

    void emptyDictionaryGivesDefaults()
    {
        const TimerWidget timer(Components{});
        QCOMPARE(timer.duration(), 0.0);
        QCOMPARE(timer.total(), 0.0);
        QCOMPARE(timer.soundName(), std::nullopt);
        QCOMPARE(timer.label(), QStringLiteral("🍝 Pasta ready"));
        QVERIFY(timer.showsNotification());
        QVERIFY(timer.showsConfetti());
        QCOMPARE(timer.state(), TimerWidget::State::input);
    }

    void soundNameIsWrittenOnlyWhenSet()
    {
        TimerWidget timer(false);
        // With no sound set, the key is left out of the components instead of being written empty.
        QVERIFY(!timer.components().contains("soundName"));
        timer.setSoundName(QStringLiteral("Glass"));
        const Components components = timer.components();
        QCOMPARE(components.value("soundName"), QVariant(QStringLiteral("Glass")));
        QCOMPARE(TimerWidget(components).soundName(), QStringLiteral("Glass"));
    }

    void roundTripKeepsEverything()
    {
        TimerWidget timer(false);
        timer.setDuration(42.5);
        timer.setTotal(90);
        timer.setLabel(QStringLiteral("Tea"));
        timer.setShowsNotification(false);
        timer.setShowsConfetti(false);
        timer.setSoundName(QStringLiteral("Tink"));
        timer.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(Brannox::WidgetSizeType::large);
        });
        const Components components = timer.components();
        const TimerWidget back(components);
        QCOMPARE(back.duration(), 42.5);
        QCOMPARE(back.total(), 90.0);
        QCOMPARE(back.label(), QStringLiteral("Tea"));
        QCOMPARE(back.showsNotification(), false);
        QCOMPARE(back.showsConfetti(), false);
        QCOMPARE(back.soundName(), QStringLiteral("Tink"));
        QCOMPARE(back.window().sizeType(), Brannox::WidgetSizeType::large);
        // The rebuilt widget writes out the same components, so a save and load round trip is
        // stable.
        QCOMPARE(back.components(), components);
        // A stored run comes back paused on its screen.
        QCOMPARE(back.state(), TimerWidget::State::timer);
        QVERIFY(!back.isTimerRunning());
        // 42.5 s left reads 0:43: 42.5 + 0.8 = 43.3, floored to 43.
        QCOMPARE(back.timeText(), QStringLiteral("0:43"));
    }

    void previewShowsATenMinuteRunAndItsCopyIsFresh()
    {
        const TimerWidget preview(true);
        // A preview shows 568 of 600 s, while realCopy gives a TimerWidget with an empty run.
        QCOMPARE(preview.duration(), 568.0);
        QCOMPARE(preview.total(), 600.0);
        const auto copy = preview.realCopy();
        auto* timer = qobject_cast<TimerWidget*>(copy.get());
        QVERIFY(timer);
        QCOMPARE(timer->duration(), 0.0);
        QCOMPARE(timer->total(), 0.0);
    }

    void percentOfNoTotalIsNotFinite()
    {
        const TimerWidget timer(false);
        // With a zero total the percent is not finite, yet progress reads 0.
        QVERIFY(!std::isfinite(timer.percent()));
        QCOMPARE(timer.progress(), 0.0);
    }

    void soundNames()
    {
        QCOMPARE(TimerWidget::soundNames().size(), 14);
        QCOMPARE(TimerWidget::soundNames().first(), QStringLiteral("Basso"));
        QCOMPARE(TimerWidget::soundNames().last(), QStringLiteral("Tink"));
    }

    void playSoundIfNeeded()
    {
        TimerWidget timer(false);
        timer.playSoundIfNeeded();
        // A path-like name plays nothing, as does no name at all; Glass then plays once.
        timer.setSoundName(QStringLiteral("../../etc/passwd"));
        timer.playSoundIfNeeded();
        QCOMPARE(m_sounds.names, QStringList());
        timer.setSoundName(QStringLiteral("Glass"));
        timer.playSoundIfNeeded();
        QCOMPARE(m_sounds.names, QStringList{QStringLiteral("Glass")});
    }

    // 90 s: 1:30 at once, 0:00 for the last 0.2 s, then the end, with its sound and
    // notification once each.
    void aRunEndsOnce()
    {
        auto timer = quietTimer();
        timer->setSoundName(QStringLiteral("Ping"));
        QSignalSpy texts(timer.get(), &TimerWidget::timeTextChanged);
        timer->run(90);
        QCOMPARE(timer->state(), TimerWidget::State::timer);
        QVERIFY(timer->isTimerRunning());
        QCOMPARE(timer->timeText(), QStringLiteral("1:30"));
        // At 89.21 s left the text still reads 1:30; 20 ms later, at 89.19 s, it turns to 1:29.
        m_clock.advance(790ms);
        QCOMPARE(timer->timeText(), QStringLiteral("1:30"));
        m_clock.advance(20ms);
        QCOMPARE(timer->timeText(), QStringLiteral("1:29"));
        // That makes 89.9 s run and 0.1 s left: 0:00 shows while the state is still timer.
        m_clock.advance(89090ms);
        QCOMPARE(timer->timeText(), QStringLiteral("0:00"));
        QCOMPARE(timer->state(), TimerWidget::State::timer);
        // 200 ms more passes the end, so the run stops and the remaining time goes negative while
        // the total is kept.
        m_clock.advance(200ms);
        QCOMPARE(timer->state(), TimerWidget::State::ready);
        QVERIFY(!timer->isTimerRunning());
        QVERIFY(timer->duration() < 0);
        QCOMPARE(timer->total(), 90.0);
        QCOMPARE(timer->timeText(), QStringLiteral("0:00"));
        // Each shown second once: 1:29 ... 0:00.
        QCOMPARE(texts.size(), 1 + 90);
        QCOMPARE(m_sounds.names, QStringList{QStringLiteral("Ping")});
        // QTRY_COMPARE spins the event loop until the request arrives, so it may be posted after
        // the end rather than at it.
        QTRY_COMPARE(m_center.added.size(), 1);
        const Brannox::NotificationRequest request = m_center.added.first();
        // Only the identifier's ending is checked; the title is the default label and the trigger
        // fires after 1 s.
        QVERIFY(request.identifier.endsWith(QLatin1String("-timer")));
        QCOMPARE(request.content.title, QStringLiteral("🍝 Pasta ready"));
        QCOMPARE(request.content.body, QStringLiteral("Your time is done"));
        QCOMPARE(request.trigger.interval(), 1.0);
        // Stopped: no timer left and nothing more happens.
        QCOMPARE(m_clock.pendingTimers(), 0u);
        m_clock.advance(60s);
        QCOMPARE(m_sounds.names.size(), 1);
        QCOMPARE(m_center.added.size(), 1);
    }

    void runningWakesOnlyWhenTheTextChanges()
    {
        auto timer = quietTimer();
        timer->run(600);
        const quint64 before = m_clock.firedCount();
        m_clock.advance(60s);
        // A 600 s run shows a new text each second, so 60 s allows at most 61 wakes.
        QVERIFY2(m_clock.firedCount() - before <= 61,
                 qPrintable(QString::number(m_clock.firedCount() - before)));
        timer->stopTicking();
        QCOMPARE(m_clock.pendingTimers(), 0u);
    }

    // Ten-minute runs resumed at these offsets share the ticker's one second: each text turns
    // after its own turn (never early) and less than a second late; the first run's, whose turn
    // started the rhythm, at most the ticker's slack late.
    void runsResumedTogetherShareTicksNeverEarly_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        QTest::newRow("one") << QList<int>{0};
        QTest::newRow("within the slack") << QList<int>{0, 20, 45};
        QTest::newRow("a second's parts apart") << QList<int>{0, 300, 650};
        QTest::newRow("chained past the slack") << QList<int>{0, 30, 60};
        QTest::newRow("whole seconds apart") << QList<int>{0, 999, 1998};
    }
    void runsResumedTogetherShareTicksNeverEarly()
    {
        QFETCH(QList<int>, offsets);
        using Duration = Brannox::Clock::Duration;
        // Offsets are measured from here; each pass advances the clock just far enough to reach
        // its offset, then starts a run.
        const Duration origin = m_clock.elapsed();
        std::vector<std::unique_ptr<TimerWidget>> runs;
        std::vector<std::vector<Duration>> turns(offsets.size());
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            m_clock.advance(origin + std::chrono::milliseconds(offsets[i]) - m_clock.elapsed());
            runs.push_back(quietTimer());
            connect(runs.back().get(), &TimerWidget::timeTextChanged, this,
                    [this, &turns, i] { turns[i].push_back(m_clock.elapsed()); });
            runs.back()->run(600);
        }
        // However many runs there are, the ticker keeps one timer, and 10 s fire it exactly 10
        // times.
        QCOMPARE(m_clock.ticker().timerCount(), std::size_t(1));
        const quint64 before = m_clock.firedCount();
        m_clock.advance(10s);
        QCOMPARE(m_clock.firedCount() - before, quint64(10));
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            const Duration start = origin + std::chrono::milliseconds(offsets[i]);
            const Duration late = i == 0 ? Duration(52ms) : Duration(1s);
            QVERIFY(turns[i].size() >= std::size_t(1 + 9));
            // "10:00" at the run, then "9:59" once 0.8 s have passed, and so on.
            for (std::size_t k = 1; k < turns[i].size(); ++k) {
                // Turn k falls 0.2 s before k whole seconds of run: 0.8 s, 1.8 s and so on after
                // the run's start.
                const Duration turn = start + std::chrono::seconds(k) - 200ms;
                QVERIFY2(turns[i][k] > turn && turns[i][k] < turn + late,
                         qPrintable(QStringLiteral("run %1, turn %2: %3 ms after it")
                                        .arg(i)
                                        .arg(k)
                                        .arg((turns[i][k] - turn).count() / 1e6)));
            }
        }
        // The first run's text, on time: what it has left at the end.
        const double ran = (offsets.back() + 10000) / 1000.0;
        // With offsets {0, 999, 1998}, the first run has run 11.998 s: 588.002 s left, read as
        // 9:48.
        QCOMPARE(runs.front()->timeText(), Brannox::TimerTime::formatted(600 - ran));
        // Destroying the runs releases the ticker's timer.
        runs.clear();
        QCOMPARE(m_clock.ticker().timerCount(), std::size_t(0));
    }

    // A jump of the wall clock by a second and a half moves the turns half a second: the next
    // text comes at its new turn, not a rhythm's tick later.
    void aWallClockJumpMovesTheTicks()
    {
        auto timer = quietTimer();
        QSignalSpy texts(timer.get(), &TimerWidget::timeTextChanged);
        timer->run(600);
        m_clock.advance(1s);
        // Only the wall clock moves, so the run loses 1.5 s without any steady time passing.
        m_clock.setNow(m_clock.now().addMSecs(1500));
        // The tick at 1.801 s counts 3.301 s: 596.699 s left.
        m_clock.advance(1s);
        QCOMPARE(timer->timeText(), QStringLiteral("9:57"));
        const qsizetype before = texts.size();
        // It reads "9:56" below 596.2 s, from 0.499 s after that tick (2.3 s of steady time).
        m_clock.advance(298ms);
        QCOMPARE(timer->timeText(), QStringLiteral("9:57"));
        m_clock.advance(3ms);
        QCOMPARE(timer->timeText(), QStringLiteral("9:56"));
        QCOMPARE(texts.size(), before + 1);
        // The jump leaves a single ticker timer.
        QCOMPARE(m_clock.ticker().timerCount(), std::size_t(1));
        timer->stopTicking();
        QCOMPARE(m_clock.pendingTimers(), 0u);
    }

    void noNotificationWhenSwitchedOff()
    {
        auto timer = quietTimer();
        timer->setShowsNotification(false);
        timer->run(1);
        m_clock.advance(2s);
        QCOMPARE(timer->state(), TimerWidget::State::ready);
        // Gives any posted notification 20 ms to arrive before checking that none did; no sound
        // was set either.
        QTest::qWait(20);
        QCOMPARE(m_center.added.size(), 0);
        QCOMPARE(m_sounds.names, QStringList());
    }

    void aPauseIsNotCounted()
    {
        auto timer = quietTimer();
        timer->run(60);
        m_clock.advance(10500ms);
        timer->stopTicking();
        // 10.5 s of a 60 s run leave 49.5 s, which the pause keeps; 49.5 reads 0:50.
        QCOMPARE(timer->duration(), 49.5);
        QCOMPARE(timer->timeText(), QStringLiteral("0:50"));
        // Ten paused seconds change nothing.
        m_clock.advance(10s);
        QCOMPARE(timer->duration(), 49.5);
        timer->startTicking();
        m_clock.advance(500ms);
        // Resumed for 0.5 s: 49.0 s left, read as 0:49, and the stored duration follows.
        QCOMPARE(timer->timeText(), QStringLiteral("0:49"));
        QCOMPARE(timer->components().value("duration").toDouble(), 49.0);
    }

    // Sleep stops the steady clock but not the wall clock: the whole stretch counts.
    void sleepCountsWhole()
    {
        auto timer = quietTimer();
        timer->run(600);
        m_clock.advance(1s);
        // Five minutes of wall time pass with no steady time, as across sleep.
        m_clock.setNow(m_clock.now().addSecs(300));
        m_clock.advance(1s);
        // As of the tick at 1.801 s, 300 s of sleep included.
        QVERIFY(qAbs(timer->duration() - (600 - 1.801 - 300)) < 1e-6);
        // 298.199 s left reads 4:58, since 298.199 + 0.8 floors to 298.
        QCOMPARE(timer->timeText(), QStringLiteral("4:58"));
    }

    // The run ended while the machine slept: the time reads 0:00, never "-4:-59".
    void endingInSleepReadsZero()
    {
        auto timer = quietTimer();
        timer->run(10);
        // 310 s of wall time pass with only 1 s of steady time, so the 10 s run ended about 300 s
        // ago.
        m_clock.setNow(m_clock.now().addSecs(310));
        m_clock.advance(1s);
        QCOMPARE(timer->state(), TimerWidget::State::ready);
        QVERIFY(timer->duration() < -300);
        QCOMPARE(timer->timeText(), QStringLiteral("0:00"));
    }

    void cancelDropsTheRun()
    {
        auto timer = quietTimer();
        timer->run(60);
        m_clock.advance(5s);
        timer->cancel();
        QCOMPARE(timer->state(), TimerWidget::State::input);
        QVERIFY(!timer->isTimerRunning());
        QCOMPARE(timer->duration(), 0.0);
        QCOMPARE(timer->total(), 0.0);
        QCOMPARE(m_clock.pendingTimers(), 0u);
        // Rebuilt from its components, the cancelled widget opens on the input screen, not paused
        // on a run.
        QCOMPARE(TimerWidget(timer->components()).state(), TimerWidget::State::input);
    }

    void cancelOnTheReadyScreenKeepsTheModel()
    {
        auto timer = quietTimer();
        timer->run(1);
        m_clock.advance(2s);
        const double ended = timer->duration();
        // On the ready screen, cancel only switches screens; the ended duration and the total
        // stay.
        timer->cancel();
        QCOMPARE(timer->state(), TimerWidget::State::input);
        QCOMPARE(timer->duration(), ended);
        QCOMPARE(timer->total(), 1.0);
    }

    // A stored remaining time of 1e300 is shown held, keeps its stored value, and runs.
    void hugeStoredDurationIsHeldForShowing()
    {
        TimerWidget timer(Components{{"duration", 1e300}, {"total", 1e300}});
        QCOMPARE(timer.timeText(), QStringLiteral("277777:46:40"));
        QCOMPARE(timer.components().value("duration").toDouble(), 1e300);
        timer.setShowsConfetti(false);
        timer.startTicking();
        m_clock.advance(3s);
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        // 3 s is far below the spacing of doubles near 1e300, so the remaining time does not move
        // and progress stays 1.
        QCOMPARE(timer.progress(), 1.0);
        timer.stopTicking();
    }

    void ticksAreNotSavedButAPauseIs()
    {
        auto timer = quietTimer();
        timer->run(60);
        // The spy is attached after run, so only changes from ticking and the pause count.
        QSignalSpy saves(timer.get(), &TimerWidget::changed);
        m_clock.advance(5s);
        QCOMPARE(saves.size(), 0);
        timer->stopTicking();
        // The pause saves exactly once.
        QCOMPARE(saves.size(), 1);
    }
};

TIRVELLE_TEST_MAIN(TestTimerWidget)
#include "tst_TimerWidget.moc"
