/*
 * Exercises the stopwatch widget model: its defaults, how it decodes and stores its components,
 * its setters, and how start, stop, lap, reset and the left button change its state over time.
 * Most tests install a ManualClock as the shared clock for their scope, so clock.advance fires the
 * ticker's timers in a fixed order. This lets the tests count both state changes and the timers
 * the ticker holds. The helpers turn fractional seconds into nanoseconds for advance and build lap
 * lists as QVariantLists of doubles. One test uses the real ticker and waits on real time.
 */
#include "Brannox/Foundation/Ticker.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <cmath>

#include <limits>

using Brannox::Components;
using Brannox::StopwatchWidget;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

std::chrono::nanoseconds seconds(double value)
{
    // duration_cast truncates, so a value finer than a nanosecond is dropped. The whole seconds
    // and milliseconds used here convert exactly.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(value));
}

QVariantList numbers(std::initializer_list<double> values)
{
    QVariantList list;
    // Each value is appended as a double QVariant, the form that decoding rows pass laps in.
    for (const double value : values)
        list.append(value);
    return list;
}

} // namespace

class TestStopwatchWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshPreview()
    {
        // Both constructor flags give the same fresh state, and isPreview reports true either way.
        for (const bool forPreview : {true, false}) {
            StopwatchWidget widget(forPreview);
            QCOMPARE(widget.duration(), 0.0);
            QCOMPARE(widget.showMilliseconds(), true);
            QVERIFY(widget.laps().isEmpty());
            QCOMPARE(widget.isTimerRunning(), false);
            QCOMPARE(widget.isPreview(), true);
            QCOMPARE(widget.title(), QStringLiteral("Stopwatch"));
            QCOMPARE(widget.subtitle(),
                     QStringLiteral("Easily track how much time something takes."));
            QCOMPARE(widget.shortSubtitle(), widget.subtitle());
            QVERIFY(widget.hasSonomaSupport());
            QCOMPARE(widget.timeText(), QStringLiteral("00:00.00"));

            // A fresh widget's components already hold all four keys with their defaults,
            // including size as the text medium.
            const Components components = widget.components();
            QCOMPARE(components.value(QStringLiteral("duration")), QVariant(0.0));
            QCOMPARE(components.value(QStringLiteral("showMilliseconds")), QVariant(true));
            QCOMPARE(components.value(QStringLiteral("laps")), QVariant(QVariantList{}));
            QCOMPARE(components.value(QStringLiteral("size")), QVariant(QStringLiteral("medium")));
        }
    }

    void decoding_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("showMilliseconds");
        QTest::addColumn<QList<double>>("laps");

        // Missing keys fall back to the defaults: 0 s, hundredths shown and no laps.
        QTest::newRow("no keys") << Components{} << 0.0 << true << QList<double>{};
        QTest::newRow("all keys") << Components{{"duration", 42.5},
                                                {"showMilliseconds", false},
                                                {"laps", numbers({10, 15})}}
                                  << 42.5 << false << QList<double>{10, 15};
        // A value of the wrong type is ignored, not parsed, so the text 12 does not become a
        // duration of 12.
        QTest::newRow("mistyped") << Components{{"duration", QStringLiteral("12")},
                                                {"showMilliseconds", QStringLiteral("no")},
                                                {"laps", QStringLiteral("10,15")}}
                                  << 0.0 << true << QList<double>{};
        // One text among the laps throws away the whole list, not just that element.
        QTest::newRow("laps with a text among the numbers")
            << Components{{"laps", QVariantList{1.0, QStringLiteral("2"), 3.0}}} << 0.0 << true
            << QList<double>{};
        // Whole-number variants such as qint64 are accepted as lap lengths next to doubles.
        QTest::newRow("whole-number laps") << Components{{"laps", QVariantList{qint64(3), 4.5}}}
                                           << 0.0 << true << QList<double>{3, 4.5};
        // Decoding keeps a duration above 3599.99 untouched; only the setter clamps, as the next
        // test shows.
        QTest::newRow("duration beyond the display is kept as decoded")
            << Components{{"duration", 5000.0}} << 5000.0 << true << QList<double>{};
    }
    void decoding()
    {
        QFETCH(Components, components);
        QFETCH(double, duration);
        QFETCH(bool, showMilliseconds);
        QFETCH(QList<double>, laps);

        StopwatchWidget widget(components);
        QCOMPARE(widget.duration(), duration);
        QCOMPARE(widget.showMilliseconds(), showMilliseconds);
        QCOMPARE(widget.laps(), laps);
        QCOMPARE(widget.isTimerRunning(), false);
    }

    void decodedDurationIsClampedAtTheNextWrite()
    {
        StopwatchWidget widget(Components{{"duration", 5000.0}});
        QCOMPARE(widget.timeText(), QStringLiteral("59:59.99"));
        // Writing the decoded value back goes through setDuration, which clamps 5000 to 3599.99.
        // The text showed the maximum already because formatting clamps on its own.
        widget.setDuration(widget.duration());
        QCOMPARE(widget.duration(), 3599.99);
    }

    // Through JSON, as the stored widget list holds it, and with the kind's "type".
    void storedRoundTrip()
    {
        StopwatchWidget widget(false);
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(Brannox::WidgetSizeType::large);
        });
        widget.setShowMilliseconds(false);
        // The first lap is 25.5 s and the second is 31 - 25.5 = 5.5 s, which gives the stored
        // laps.
        widget.setDuration(25.5);
        widget.newLap();
        widget.setDuration(31);
        widget.newLap();

        // The stored components carry the type stopwatch, which fromStoredComponents reads to
        // rebuild the widget; the qobject_cast below checks the class it chose.
        const auto stored = Brannox::WidgetRegistry::storedComponents(widget);
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("type")), QVariant(QStringLiteral("stopwatch")));
        // The trip through JSON text turns the laps into a JSON array, which must come back as the
        // doubles 25.5 and 5.5.
        const QByteArray json = QJsonDocument(Brannox::toJsonObject(*stored)).toJson();
        const auto rebuilt = Brannox::WidgetRegistry::fromStoredComponents(
            Brannox::componentsFromJson(QJsonDocument::fromJson(json).object()));
        auto* copy = qobject_cast<StopwatchWidget*>(rebuilt.get());
        QVERIFY(copy);
        QCOMPARE(copy->duration(), 31.0);
        QCOMPARE(copy->showMilliseconds(), false);
        QCOMPARE(copy->laps(), (QList<double>{25.5, 5.5}));
        QCOMPARE(copy->window().sizeType(), Brannox::WidgetSizeType::large);
        // The running state is not stored, so a rebuilt widget starts stopped.
        QCOMPARE(copy->isTimerRunning(), false);
    }

    void realCopyKeepsOnlyTheWindow()
    {
        StopwatchWidget widget(false);
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(Brannox::WidgetSizeType::small);
        });
        widget.setDuration(9);
        widget.newLap();
        widget.setShowMilliseconds(false);
        // realCopy keeps the window's size but not the duration, the laps or the hundredths
        // setting, which return to their defaults.
        const auto copy = widget.realCopy();
        auto* stopwatch = qobject_cast<StopwatchWidget*>(copy.get());
        QVERIFY(stopwatch);
        QCOMPARE(stopwatch->window().sizeType(), Brannox::WidgetSizeType::small);
        QCOMPARE(stopwatch->duration(), 0.0);
        QVERIFY(stopwatch->laps().isEmpty());
        QCOMPARE(stopwatch->showMilliseconds(), true);
    }

    void durationSetter_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        // The setter clamps with the same results as the rows for StopwatchTime::clamped.
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("beyond the display") << 4000.0 << 3599.99;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("in range") << 12.34 << 12.34;
    }
    void durationSetter()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        StopwatchWidget widget(false);
        widget.setDuration(value);
        QCOMPARE(widget.duration(), stored);
    }

    void newLap_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<QList<double>>("laps");
        QTest::addColumn<QList<double>>("after");
        // The new lap is the duration less all earlier laps, 12.5 - 5 - 3 = 4.5. The duration
        // itself is left unchanged.
        QTest::newRow("after two laps") << 12.5 << QList<double>{5, 3} << QList<double>{5, 3, 4.5};
        QTest::newRow("first lap") << 7.0 << QList<double>{} << QList<double>{7};
        // At zero, newLap still adds a lap of 0.
        QTest::newRow("at zero") << 0.0 << QList<double>{} << QList<double>{0};
    }
    void newLap()
    {
        QFETCH(double, duration);
        QFETCH(QList<double>, laps);
        QFETCH(QList<double>, after);
        StopwatchWidget widget(false);
        widget.setDuration(duration);
        widget.setLaps(laps);
        widget.newLap();
        QCOMPARE(widget.laps(), after);
        QCOMPARE(widget.duration(), duration);
    }

    // Each step is an action, then the state it leaves: a script of what the buttons do.
    // Steps: "start", "stop", "lap", "reset", "left" / "leftCompact" (the left button of a
    // view that lists laps / of a compact one), "+N" (N seconds pass, with the ticks in them).
    void stateTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");

        // state: running|duration|laps|marksLaps|isZero
        QTest::newRow("large: laps at 10 and 25, stop, reset")
            << QStringList{"start", "+10", "left", "+15", "left", "stop", "left"}
            << QStringList{"1|0|-|1|1",      "1|10|-|1|0",     "1|10|10|1|0", "1|25|10|1|0",
                           "1|25|10,15|1|0", "0|25|10,15|0|0", "0|0|-|1|1"};
        // From a compact view the left button resets. A reset while running sets the time to 0 but
        // keeps counting, so two more seconds read 2.
        QTest::newRow("small: reset while running keeps running")
            << QStringList{"start", "+4", "leftCompact", "+2"}
            << QStringList{"1|0|-|1|1", "1|4|-|1|0", "1|0|-|1|1", "1|2|-|1|0"};
        // The 100 s that pass while stopped are not added, so the second start goes on from 3 s
        // and ends at 5.
        QTest::newRow("stopped time is not counted")
            << QStringList{"start", "+3", "stop", "+100", "start", "+2", "stop"}
            << QStringList{"1|0|-|1|1", "1|3|-|1|0", "0|3|-|0|0", "0|3|-|0|0",
                           "1|3|-|1|0", "1|5|-|1|0", "0|5|-|0|0"};
        // The duration stops at 3599.99 while the stopwatch still reports running. A lap taken
        // there is all of 3599.99, since there are no earlier laps.
        QTest::newRow("runs on at the largest time")
            << QStringList{"start", "+3599", "+5", "lap"}
            << QStringList{"1|0|-|1|1", "1|3599|-|1|0", "1|3599.99|-|1|0", "1|3599.99|3599.99|1|0"};
        // A start while already running leaves the count alone, so 2 + 2 s read 4, neither
        // restarted nor counted twice.
        QTest::newRow("a second start from another window changes nothing")
            << QStringList{"start", "+2", "start", "+2"}
            << QStringList{"1|0|-|1|1", "1|2|-|1|0", "1|2|-|1|0", "1|4|-|1|0"};
    }
    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        // Each step must pair with one state, or the states index would run past its end.
        QCOMPARE(steps.size(), states.size());

        ManualClock clock;
        // The widget is declared after the scope, so it is destroyed first and releases its timers
        // while the manual clock is still installed.
        SharedClockScope installed(clock);
        StopwatchWidget widget(false);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            // Each step acts first; then the whole state is written in the table's format and
            // compared.
            if (step == u"start")
                widget.start();
            else if (step == u"stop")
                widget.stop();
            else if (step == u"lap")
                widget.newLap();
            else if (step == u"reset")
                widget.reset();
            else if (step == u"left")
                widget.pressLeftButton(true);
            else if (step == u"leftCompact")
                widget.pressLeftButton(false);
            else if (step.startsWith(u'+'))
                clock.advance(seconds(step.mid(1).toDouble()));
            // Laps are written with QString::number, so 10 shows as 10 and 3599.99 as 3599.99. An
            // empty list shows as -.
            QStringList laps;
            for (const double lap : widget.laps())
                laps.append(QString::number(lap));
            const QString state = QStringLiteral("%1|%2|%3|%4|%5")
                                      .arg(int(widget.isTimerRunning()))
                                      .arg(QString::number(widget.duration()))
                                      .arg(laps.isEmpty() ? QStringLiteral("-") : laps.join(u','))
                                      .arg(int(widget.marksLaps()))
                                      .arg(int(widget.isZero()));
            // On a mismatch, the message names the step, its index and the state actually reached.
            QVERIFY2(
                state == states[i],
                qPrintable(QStringLiteral("after %1 (step %2): %3").arg(step).arg(i).arg(state)));
            // Ticks only while running, and none at the largest time.
            QCOMPARE(clock.ticker().timerCount(),
                     std::size_t(widget.isTimerRunning() && widget.duration() < 3599.99));
        }
    }

    // A display of "mm:ss" wakes once a second, when its second turns (a millisecond after);
    // with hundredths every 0.04 s. Texts announce a change only when they change.
    void ticksFollowWhatTheDisplayShows()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        // Starting at 12.3 s with seconds shown, the next second turns 0.7 s later, so the first
        // tick falls at 701 ms.
        StopwatchWidget widget(Components{{"showMilliseconds", false}, {"duration", 12.3}});
        QSignalSpy durations(&widget, &StopwatchWidget::durationChanged);
        QSignalSpy texts(&widget, &StopwatchWidget::timeTextChanged);
        widget.start();
        clock.advance(700ms);
        QCOMPARE(durations.count(), 0);
        QCOMPARE(widget.timeText(), QStringLiteral("00:12"));
        clock.advance(1ms);
        QCOMPARE(durations.count(), 1);
        QCOMPARE(widget.timeText(), QStringLiteral("00:13"));
        // From then on there is a tick every 1000 ms: 999 ms later the text still reads 00:13, and
        // one more millisecond brings 00:14.
        clock.advance(999ms);
        QCOMPARE(widget.timeText(), QStringLiteral("00:13"));
        clock.advance(1ms);
        QCOMPARE(widget.timeText(), QStringLiteral("00:14"));
        // Ten more seconds add ten ticks to the two seen so far. Each of them changed the text, so
        // both spies count 12.
        clock.advance(10s);
        QCOMPARE(durations.count(), 12);
        QCOMPARE(texts.count(), 12);
        QCOMPARE(widget.timeText(), QStringLiteral("00:24"));

        // Hundredths: 25 ticks a second, each a new text.
        widget.setShowMilliseconds(true);
        durations.clear();
        // With hundredths shown, 1 s / 0.04 s gives 25 ticks, still from a single ticker timer.
        clock.advance(1s);
        QCOMPARE(durations.count(), 25);
        QCOMPARE(clock.ticker().timerCount(), std::size_t(1));

        // Back to seconds, after a reset: the second turns a second after the reset.
        widget.setShowMilliseconds(false);
        // Reset comes 300 ms into a second and sets the time to 0. The next turn is then 1 s after
        // the reset, not on the old rhythm: nothing at 1000 ms, and the tick at 1001 ms.
        clock.advance(300ms);
        widget.reset();
        durations.clear();
        clock.advance(1000ms);
        QCOMPARE(durations.count(), 0);
        clock.advance(1ms);
        QCOMPARE(widget.timeText(), QStringLiteral("00:01"));
        QCOMPARE(durations.count(), 1);
    }

    // However many stopwatches run, those that show hundredths share one timer, and those that
    // show seconds share the ticker's one shared second, started by the first: started 37 ms
    // apart, each shows the seconds it has run as of less than a second ago, the first on time.
    void runningStopwatchesShareTheTicker()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        std::vector<std::unique_ptr<StopwatchWidget>> hundredths;
        std::vector<std::unique_ptr<StopwatchWidget>> seconds;
        // Each pass starts one stopwatch with hundredths and one with seconds, then lets 37 ms
        // pass. The pair with index i starts at 37·i ms, and the loop ends at 740 ms.
        for (int i = 0; i < 20; ++i) {
            hundredths.push_back(std::make_unique<StopwatchWidget>(false));
            hundredths.back()->start();
            seconds.push_back(
                std::make_unique<StopwatchWidget>(Components{{"showMilliseconds", false}}));
            seconds.back()->start();
            clock.advance(37ms);
        }
        // Forty running stopwatches hold only two ticker timers, one for the hundredths and one
        // for the shared second.
        QCOMPARE(clock.ticker().timerCount(), std::size_t(1 + 1));
        const quint64 before = clock.firedCount();
        clock.advance(10s);
        // Over 10 s the hundredths timer fires 250 times and the seconds timer 10 times, 260
        // firings in all.
        QCOMPARE(clock.firedCount() - before, quint64(10 * (25 + 1)));
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            // By the end, stopwatch i has run 10740 - 37·i ms. Its duration may not exceed that
            // and may trail it by at most the bound floor(ran) - 1; for i = 0 that means between 9
            // and 10.74 s.
            const double ran = (10740 - 37 * double(i)) / 1000;
            QVERIFY(seconds[i]->duration() <= ran);
            QVERIFY(seconds[i]->duration() >= std::floor(ran) - 1);
        }
        // The rhythm's own turns on its second (10.001 s a tick ago).
        QCOMPARE(seconds.front()->timeText(), QStringLiteral("00:10"));

        // Stopping every hundredths stopwatch frees their shared timer and leaves the one for
        // seconds.
        for (auto& widget : hundredths)
            widget->stop();
        QCOMPARE(clock.ticker().timerCount(), std::size_t(1));
        // Started together from zero, their seconds turn together: one timer.
        for (auto& widget : seconds) {
            widget->stop();
            widget->reset();
        }
        for (auto& widget : seconds)
            widget->start();
        QCOMPARE(clock.ticker().timerCount(), std::size_t(1));
        // Destroying the widgets releases the last timer, and the manual clock has nothing left
        // scheduled.
        seconds.clear();
        QCOMPARE(clock.ticker().timerCount(), std::size_t(0));
        QCOMPARE(clock.pendingTimers(), std::size_t(0));
    }

    // Stop counts the time up to the stop, not only up to the latest tick; a save while running
    // stores the time up to the save.
    void stopAndSavesCountTheTimeSinceTheLatestTick()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        StopwatchWidget widget(Components{{"showMilliseconds", false}});
        widget.start();
        clock.advance(2500ms);
        QCOMPARE(widget.timeText(), QStringLiteral("00:02"));
        // The text still reads 00:02, but components() stores 2.5, counted up to the call.
        QCOMPARE(widget.components().value(QStringLiteral("duration")).toDouble(), 2.5);
        clock.advance(1200ms);
        widget.stop();
        // Stop at 2.5 + 1.2 = 3.7 s records 3.7, although the last seconds tick came shortly after
        // 3 s.
        QCOMPARE(widget.duration(), 3.7);
        QCOMPARE(widget.components().value(QStringLiteral("duration")).toDouble(), 3.7);
    }

    void lapTextsFollowTheHundredthsSetting()
    {
        StopwatchWidget widget(Components{{"laps", numbers({10, 15})}});
        // Lap texts use the same format as the time, with hundredths by default, so 10 becomes
        // 00:10.00.
        QCOMPARE(widget.lapTexts(), (QStringList{"00:10.00", "00:15.00"}));
        QSignalSpy spy(&widget, &StopwatchWidget::lapTextsChanged);
        widget.setShowMilliseconds(false);
        QCOMPARE(widget.lapTexts(), (QStringList{"00:10", "00:15"}));
        // One switch of the setting announces the whole list once.
        QCOMPARE(spy.count(), 1);
    }

    // Every change of what is stored is announced once through changed(), which saving
    // listens to; the running state (not stored) and the ticks are not, so a running stopwatch
    // never holds other saves back. Stop announces the time it stopped at.
    void storedChangesAnnounceASave()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        StopwatchWidget widget(false);
        QSignalSpy saves(&widget, &Brannox::BaseWidget::changed);
        widget.start();
        clock.advance(10s);
        // The start and ten seconds of ticks ask for no save.
        QCOMPARE(saves.count(), 0);
        // The bound lets the duration trail the clock by up to one tick.
        QVERIFY(widget.duration() > 9.9);
        widget.newLap();
        QCOMPARE(saves.count(), 1);
        widget.stop();
        QCOMPARE(saves.count(), 2);
        // A second stop and a repeated setShowMilliseconds(false) change nothing stored, so only
        // the first switch adds a save, for 3 in all.
        widget.stop();
        widget.setShowMilliseconds(false);
        widget.setShowMilliseconds(false);
        QCOMPARE(saves.count(), 3);
        // A setDuration while stopped is a stored change and makes 4.
        widget.setDuration(4);
        QCOMPARE(saves.count(), 4);
    }

    // The real timer with the real clock: it fires while running and stops with stop().
    void realTickerRuns()
    {
        StopwatchWidget widget(false);
        widget.start();
        // Waits up to 5 s of real time for the real ticker to carry the duration past 0.1 s.
        QTRY_VERIFY_WITH_TIMEOUT(widget.duration() > 0.1, 5000);
        widget.stop();
        // After stop, the shared ticker holds no timer, and 120 ms of waiting leave the duration
        // unchanged.
        QCOMPARE(Brannox::Ticker::shared().timerCount(), std::size_t(0));
        const double stopped = widget.duration();
        QTest::qWait(120);
        QCOMPARE(widget.duration(), stopped);
    }
};

TIRVELLE_TEST_MAIN(TestStopwatchWidget)
#include "tst_StopwatchWidget.moc"
