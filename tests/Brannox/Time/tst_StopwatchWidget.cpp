#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <limits>

using Brannox::Components;
using Brannox::StopwatchWidget;

namespace {

/// A clock the test moves by hand.
struct ManualClock
{
    double now = 1000;
    Brannox::StopwatchTicker::Clock function()
    {
        return [this] { return now; };
    }
};

QVariantList numbers(std::initializer_list<double> values)
{
    QVariantList list;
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

        QTest::newRow("no keys") << Components{} << 0.0 << true << QList<double>{};
        QTest::newRow("all keys") << Components{{"duration", 42.5},
                                                {"showMilliseconds", false},
                                                {"laps", numbers({10, 15})}}
                                  << 42.5 << false << QList<double>{10, 15};
        QTest::newRow("mistyped") << Components{{"duration", QStringLiteral("12")},
                                                {"showMilliseconds", QStringLiteral("no")},
                                                {"laps", QStringLiteral("10,15")}}
                                  << 0.0 << true << QList<double>{};
        QTest::newRow("laps with a text among the numbers")
            << Components{{"laps", QVariantList{1.0, QStringLiteral("2"), 3.0}}} << 0.0 << true
            << QList<double>{};
        QTest::newRow("whole-number laps") << Components{{"laps", QVariantList{qint64(3), 4.5}}}
                                           << 0.0 << true << QList<double>{3, 4.5};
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
        widget.setDuration(25.5);
        widget.newLap();
        widget.setDuration(31);
        widget.newLap();

        const auto stored = Brannox::WidgetRegistry::storedComponents(widget);
        QVERIFY(stored);
        QCOMPARE(stored->value(QStringLiteral("type")), QVariant(QStringLiteral("stopwatch")));
        const QByteArray json = QJsonDocument(Brannox::toJsonObject(*stored)).toJson();
        const auto rebuilt = Brannox::WidgetRegistry::fromStoredComponents(
            Brannox::componentsFromJson(QJsonDocument::fromJson(json).object()));
        auto* copy = qobject_cast<StopwatchWidget*>(rebuilt.get());
        QVERIFY(copy);
        QCOMPARE(copy->duration(), 31.0);
        QCOMPARE(copy->showMilliseconds(), false);
        QCOMPARE(copy->laps(), (QList<double>{25.5, 5.5}));
        QCOMPARE(copy->window().sizeType(), Brannox::WidgetSizeType::large);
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
        QTest::newRow("after two laps") << 12.5 << QList<double>{5, 3} << QList<double>{5, 3, 4.5};
        QTest::newRow("first lap") << 7.0 << QList<double>{} << QList<double>{7};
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
    // view that lists laps / of a compact one), "+N" (N seconds pass, then one tick).
    void stateTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");

        // state: running|duration|laps|marksLaps|isZero
        QTest::newRow("large: laps at 10 and 25, stop, reset")
            << QStringList{"start", "+10", "left", "+15", "left", "stop", "left"}
            << QStringList{"1|0|-|1|1",      "1|10|-|1|0",     "1|10|10|1|0", "1|25|10|1|0",
                           "1|25|10,15|1|0", "0|25|10,15|0|0", "0|0|-|1|1"};
        QTest::newRow("small: reset while running keeps running")
            << QStringList{"start", "+4", "leftCompact", "+2"}
            << QStringList{"1|0|-|1|1", "1|4|-|1|0", "1|0|-|1|1", "1|2|-|1|0"};
        QTest::newRow("stopped time is not counted")
            << QStringList{"start", "+3", "stop", "+100", "start", "+2", "stop"}
            << QStringList{"1|0|-|1|1", "1|3|-|1|0", "0|3|-|0|0", "0|3|-|0|0",
                           "1|3|-|1|0", "1|5|-|1|0", "0|5|-|0|0"};
        QTest::newRow("runs on at the largest time")
            << QStringList{"start", "+3599", "+5", "lap"}
            << QStringList{"1|0|-|1|1", "1|3599|-|1|0", "1|3599.99|-|1|0", "1|3599.99|3599.99|1|0"};
        QTest::newRow("a second start from another window changes nothing")
            << QStringList{"start", "+2", "start", "+2"}
            << QStringList{"1|0|-|1|1", "1|2|-|1|0", "1|2|-|1|0", "1|4|-|1|0"};
    }
    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        QCOMPARE(steps.size(), states.size());

        ManualClock clock;
        StopwatchWidget widget(false);
        widget.ticker().setClock(clock.function());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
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
            else if (step.startsWith(u'+')) {
                clock.now += step.mid(1).toDouble();
                // A stopped ticker's timer does not fire; only a running one ticks.
                if (widget.ticker().isRunning())
                    widget.ticker().tick();
            }
            QStringList laps;
            for (const double lap : widget.laps())
                laps.append(QString::number(lap));
            const QString state = QStringLiteral("%1|%2|%3|%4|%5")
                                      .arg(int(widget.isTimerRunning()))
                                      .arg(QString::number(widget.duration()))
                                      .arg(laps.isEmpty() ? QStringLiteral("-") : laps.join(u','))
                                      .arg(int(widget.marksLaps()))
                                      .arg(int(widget.isZero()));
            QVERIFY2(
                state == states[i],
                qPrintable(QStringLiteral("after %1 (step %2): %3").arg(step).arg(i).arg(state)));
            QCOMPARE(widget.ticker().isRunning(), widget.isTimerRunning());
        }
    }

    // Views show texts, so a text that stays the same must not announce a change: without
    // hundredths the time text changes once a second, however often the model ticks.
    void timeTextChangesOnlyWhenItsTextDoes()
    {
        ManualClock clock;
        StopwatchWidget widget(Components{{"showMilliseconds", false}});
        widget.ticker().setClock(clock.function());
        QSignalSpy durations(&widget, &StopwatchWidget::durationChanged);
        QSignalSpy texts(&widget, &StopwatchWidget::timeTextChanged);
        widget.start();
        for (int i = 0; i < 32; ++i) { // two seconds, in steps that add up exactly
            clock.now += 0.0625;
            widget.ticker().tick();
        }
        QCOMPARE(durations.count(), 32);
        QCOMPARE(texts.count(), 2);
        QCOMPARE(widget.timeText(), QStringLiteral("00:02"));

        widget.setShowMilliseconds(true);
        QCOMPARE(texts.count(), 3);
        QVERIFY(widget.timeText().startsWith(QStringLiteral("00:0")));
    }

    void lapTextsFollowTheHundredthsSetting()
    {
        StopwatchWidget widget(Components{{"laps", numbers({10, 15})}});
        QCOMPARE(widget.lapTexts(), (QStringList{"00:10.00", "00:15.00"}));
        QSignalSpy spy(&widget, &StopwatchWidget::lapTextsChanged);
        widget.setShowMilliseconds(false);
        QCOMPARE(widget.lapTexts(), (QStringList{"00:10", "00:15"}));
        QCOMPARE(spy.count(), 1);
    }

    // Every published change is announced once through changed(), which saving listens to;
    // the timer itself is not.
    void publishedChangesAnnounceASave()
    {
        ManualClock clock;
        StopwatchWidget widget(false);
        widget.ticker().setClock(clock.function());
        QSignalSpy saves(&widget, &Brannox::BaseWidget::changed);
        widget.start();
        QCOMPARE(saves.count(), 1);
        clock.now += 1;
        widget.ticker().tick();
        QCOMPARE(saves.count(), 2);
        widget.newLap();
        widget.stop();
        widget.setShowMilliseconds(false);
        widget.setShowMilliseconds(false);
        QCOMPARE(saves.count(), 5);
    }

    // The real timer with the real clock: it fires while running and stops with stop().
    void realTickerRuns()
    {
        StopwatchWidget widget(false);
        widget.start();
        QTRY_VERIFY_WITH_TIMEOUT(widget.duration() > 0.1, 5000);
        widget.stop();
        QVERIFY(!widget.ticker().isRunning());
        const double stopped = widget.duration();
        QTest::qWait(120);
        QCOMPARE(widget.duration(), stopped);
    }
};

TIRVELLE_TEST_MAIN(TestStopwatchWidget)
#include "tst_StopwatchWidget.moc"
