#include "Brannox/Controls/PopoverButtonState.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using Brannox::PopoverButtonState;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

// The popover button's two flags, the 0.1 s reset after a close from outside, and what the owner
// is told.
class PopoverButtonStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps: "click" (the button's action), "outside" (the popover closed by a press elsewhere
    // or Escape), "wait" (past the reset delay). After each step the flags read "wish,shown";
    // the owner's log lists what it heard.
    void stateTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("heard");

        QTest::newRow("click opens") << QStringList{"click"} << QStringList{"1,1"} << "+";
        QTest::newRow("second click closes, third opens")
            << QStringList{"click", "click", "wait", "click"}
            << QStringList{"1,1", "0,0", "0,0", "1,1"} << "+-+";
        QTest::newRow("outside close, then reset, then one click opens")
            << QStringList{"click", "outside", "wait", "click"}
            << QStringList{"1,1", "1,0", "0,0", "1,1"} << "+-+";
        QTest::newRow("click on the button that closed it from outside stays closed")
            << QStringList{"click", "outside", "click", "wait", "click"}
            << QStringList{"1,1", "1,0", "0,0", "0,0", "1,1"} << "+-+";
        QTest::newRow("reopen within the delay is undone by the reset")
            << QStringList{"click", "outside", "click", "click", "wait"}
            << QStringList{"1,1", "1,0", "0,0", "1,1", "0,0"} << "+-+-";
        QTest::newRow("outside press when closed does nothing")
            << QStringList{"outside", "wait"} << QStringList{"0,0", "0,0"} << "";
    }

    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        QFETCH(QString, heard);

        ManualClock clock;
        SharedClockScope installed(clock);
        PopoverButtonState state;
        QString log;
        connect(&state, &PopoverButtonState::phaseChanged, this,
                [&log](bool presented) { log += presented ? u'+' : u'-'; });
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i] == QLatin1String("click"))
                state.toggle();
            else if (steps[i] == QLatin1String("outside"))
                state.popoverDidClose();
            else
                clock.advance(std::chrono::milliseconds(PopoverButtonState::resetDelayMs) + 150ms);
            const QString now = QStringLiteral("%1,%2")
                                    .arg(int(state.shouldShouldPopover()))
                                    .arg(int(state.isPopoverPresented()));
            QVERIFY2(
                now == states[i],
                qPrintable(QStringLiteral("after step %1 (%2): %3").arg(i).arg(steps[i], now)));
        }
        QCOMPARE(log, heard);
    }

    // The reset comes 0.1 s after the outside close, not at once.
    void resetWaitsForTheDelay()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        PopoverButtonState state;
        state.toggle();
        state.popoverDidClose();
        QSignalSpy reset(&state, &PopoverButtonState::shouldShouldPopoverChanged);
        clock.advance(std::chrono::milliseconds(PopoverButtonState::resetDelayMs) - 1ns);
        QVERIFY(reset.isEmpty());
        clock.advance(1ns);
        QCOMPARE(reset.count(), 1);
        QVERIFY(!state.shouldShouldPopover());
    }

    // The owner hears of the close before the reset is scheduled and while the wish still
    // stands.
    void ownerHearsFirst()
    {
        PopoverButtonState state;
        state.toggle();
        bool wishWhenHeard = false;
        connect(&state, &PopoverButtonState::phaseChanged, this,
                [&](bool) { wishWhenHeard = state.shouldShouldPopover(); });
        state.popoverDidClose();
        QVERIFY(wishWhenHeard);
    }
};

TIRVELLE_TEST_MAIN(PopoverButtonStateTest)
#include "tst_PopoverButtonState.moc"
