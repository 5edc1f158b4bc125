/*
 * Drives a TimerEntry through scripted steps and checks the hours, minutes, seconds and focused
 * field it ends with. It then checks how Return and the entry's main and cancel actions start,
 * pause, restart and cancel an attached TimerWidget. The helpers turn a short script into focus,
 * step, set and key calls, and print the entry's state as one comparable line. The widget tests
 * first install a ManualClock as the shared clock, so a run only advances when the test calls
 * advance.
 */
#include "Brannox/Time/TimerEntry.h"
#include "Brannox/Time/TimerWidget.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

using Brannox::TimerEntry;
using Brannox::TimerWidget;
using namespace std::chrono_literals;

namespace {

// Maps a field letter to its index in "HMS": H is 0, M is 1, S is 2, and a letter outside it gives
// -1; perform's switch compares these with TimerEntry::Hours and TimerEntry::Minutes.
int fieldOf(const QString& letter)
{
    return QStringLiteral("HMS").indexOf(letter);
}

int keyOf(const QString& name)
{
    static const QHash<QString, int> keys{
        {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Tab"), Qt::Key_Tab},
    };
    // A name not in the table gives Qt::Key_unknown, and the entry is handed that like any other
    // key.
    return keys.value(name, Qt::Key_unknown);
}

// Runs steps such as "click M", "up S", "down H", "set M 45", "type 4" or "key Return" and
// answers whether the last key was taken.
bool perform(TimerEntry& entry, const QStringList& steps)
{
    // Only type and key steps assign this, so a script ending in click, up, down or set still
    // answers what the last key before it returned, or false if there was none.
    bool taken = false;
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        const QString& verb = words.at(0);
        if (verb == QLatin1String("click"))
            entry.focus(fieldOf(words.at(1)));
        else if (verb == QLatin1String("up"))
            entry.stepUp(fieldOf(words.at(1)));
        else if (verb == QLatin1String("down"))
            entry.stepDown(fieldOf(words.at(1)));
        else if (verb == QLatin1String("type")) {
            const QChar c = words.at(1).at(0);
            // A dot becomes Key_Period and a digit d becomes Key_0 + d, e.g. "7" gives Key_0 + 7;
            // the word itself goes along as the key's text.
            const int key = c == u'.' ? int(Qt::Key_Period) : int(Qt::Key_0) + c.digitValue();
            taken = entry.handleKey(key, words.at(1));
        } else if (verb == QLatin1String("key"))
            taken = entry.handleKey(keyOf(words.at(1)), QString());
        // Any letter other than H or M falls to the default and sets seconds; the value is the
        // third word read by toInt.
        if (verb == QLatin1String("set")) {
            const int value = words.at(2).toInt();
            switch (fieldOf(words.at(1))) {
            case TimerEntry::Hours:
                entry.setHours(value);
                break;
            case TimerEntry::Minutes:
                entry.setMinutes(value);
                break;
            default:
                entry.setSeconds(value);
                break;
            }
        }
    }
    return taken;
}

QString shown(const TimerEntry& entry)
{
    // A negative field means nothing is focused and prints as "-", so "0:45:0 M" reads 0 h, 45 min
    // and 0 s with minutes focused.
    const int focused = entry.focusedField();
    return QStringLiteral("%1:%2:%3 %4")
        .arg(entry.hours())
        .arg(entry.minutes())
        .arg(entry.seconds())
        .arg(focused < 0 ? QStringLiteral("-") : QStringLiteral("HMS").mid(focused, 1));
}

} // namespace

class TestTimerEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps, then hours:minutes:seconds and the focused field, and whether the last key was
    // taken.
    void keys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("taken");
        // Minutes take at most two digits: 4 then 5 gives 45, and a third digit is dropped while
        // the key still counts as taken.
        QTest::newRow("digits beyond the limit are ignored")
            << QStringList{"click M", "type 4", "type 5", "type 3"} << "0:45:0 M" << true;
        QTest::newRow("and stay ignored")
            << QStringList{"click M", "type 4", "type 5", "type 7"} << "0:45:0 M" << true;
        QTest::newRow("delete drops the last digit")
            << QStringList{"click M", "type 4", "type 5", "key Backspace"} << "0:4:0 M" << true;
        QTest::newRow("the delete key too")
            << QStringList{"click S", "type 3", "type 7", "key Delete"} << "0:0:3 S" << true;
        QTest::newRow("clicking the focused field again does not reset")
            << QStringList{"click M", "type 4", "type 5", "click M", "type 1"} << "0:45:0 M"
            << true;
        // Clicking hours arms a reset, so the 1 replaces the stored 7 instead of being appended to
        // it.
        QTest::newRow("clicking another field resets its next digit")
            << QStringList{"set H 7", "click M", "type 4", "click H", "type 1"} << "1:4:0 H"
            << true;
        QTest::newRow("up wraps seconds") << QStringList{"set S 59", "up S"} << "0:0:0 S" << false;
        QTest::newRow("down wraps hours") << QStringList{"down H"} << "99:0:0 H" << false;
        // up M steps minutes to 1 and focuses them; the 2 is then appended, giving 12.
        QTest::newRow("an arrow focuses without arming the reset")
            << QStringList{"up M", "type 2"} << "0:12:0 M" << true;
        // 3 then a dot gives 30 seconds.
        QTest::newRow("a dot is a zero")
            << QStringList{"click S", "type 3", "type ."} << "0:0:30 S" << true;
        QTest::newRow("Return moves from hours to minutes")
            << QStringList{"click H", "key Return"} << "0:0:0 M" << true;
        QTest::newRow("Enter moves from minutes to seconds")
            << QStringList{"click M", "key Enter"} << "0:0:0 S" << true;
        QTest::newRow("the up key wraps")
            << QStringList{"set S 59", "click S", "key Up"} << "0:0:0 S" << true;
        QTest::newRow("the down key wraps")
            << QStringList{"click M", "key Down"} << "0:59:0 M" << true;
        // With no field focused the key is refused and nothing changes.
        QTest::newRow("no focus takes no key") << QStringList{"type 5"} << "0:0:0 -" << false;
        QTest::newRow("other keys pass")
            << QStringList{"click H", "key Left"} << "0:0:0 H" << false;
        QTest::newRow("Tab passes") << QStringList{"click H", "key Tab"} << "0:0:0 H" << false;
        QTest::newRow("hours take two digits")
            << QStringList{"click H", "type 9", "type 9", "type 1"} << "99:0:0 H" << true;
    }
    void keys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(bool, taken);
        // Each row starts from a new entry with no widget attached.
        TimerEntry entry;
        QCOMPARE(perform(entry, steps), taken);
        QCOMPARE(shown(entry), expected);
    }

    void returnInSecondsStartsARun()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        TimerWidget timer(false);
        TimerEntry entry;
        entry.setWidget(&timer);
        entry.focus(TimerEntry::Seconds);
        // Nothing entered: nothing starts.
        QVERIFY(!entry.hasInput());
        // Return is still taken with nothing entered, but the widget stays on its input screen.
        QVERIFY(entry.handleKey(Qt::Key_Return, QStringLiteral("\r")));
        QCOMPARE(timer.state(), TimerWidget::State::input);

        entry.handleKey(Qt::Key_5, QStringLiteral("5"));
        entry.setMinutes(1);
        // One minute and 5 seconds: the run started is 1 × 60 + 5 = 65 s.
        QVERIFY(entry.handleKey(Qt::Key_Return, QStringLiteral("\r")));
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        QVERIFY(timer.isTimerRunning());
        QCOMPARE(timer.total(), 65.0);
        // The fields and the focus stay, for the next run from the ready screen.
        QCOMPARE(shown(entry), QStringLiteral("0:1:5 S"));
        // Ends the run before the locals, the clock scope among them, are destroyed.
        timer.cancel();
    }

    // The buttons by screen: pause and resume, restart from the ready screen, cancel.
    void buttons()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        TimerWidget timer(false);
        timer.setShowsConfetti(false);
        timer.setShowsNotification(false);
        TimerEntry entry;
        entry.setWidget(&timer);
        entry.setSeconds(2);
        // The same main action starts a run from the 2 s in the fields, then pauses it, then
        // resumes it.
        entry.mainAction();
        QVERIFY(timer.isTimerRunning());
        entry.mainAction();
        QVERIFY(!timer.isTimerRunning());
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        entry.mainAction();
        // Three seconds outlast the 2 s run, so it ends and the widget shows its ready screen.
        clock.advance(3s);
        QCOMPARE(timer.state(), TimerWidget::State::ready);
        // On the ready screen the main action restarts from the fields, hence a fresh 2 s.
        entry.mainAction();
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        QCOMPARE(timer.duration(), 2.0);
        // A first cancel leaves the run and clears the widget's total but keeps the fields; a
        // second one, on the input screen, clears the fields.
        entry.cancelAction();
        QCOMPARE(timer.state(), TimerWidget::State::input);
        QCOMPARE(timer.total(), 0.0);
        QCOMPARE(entry.seconds(), 2);
        entry.cancelAction();
        QCOMPARE(entry.seconds(), 0);
        QVERIFY(!entry.hasInput());
    }

    // A timer stored with 120 s left of 600 comes back paused; after a relaunch the fields are
    // empty, so the ready screen's restart does nothing.
    void aRelaunchedTimer()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        // Built from stored components, as after a relaunch, the run opens on the timer screen,
        // paused.
        TimerWidget timer(Brannox::Components{{"duration", 120}, {"total", 600}});
        timer.setShowsConfetti(false);
        timer.setShowsNotification(false);
        TimerEntry entry;
        entry.setWidget(&timer);
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        entry.mainAction();
        QVERIFY(timer.isTimerRunning());
        clock.advance(121s);
        QCOMPARE(timer.state(), TimerWidget::State::ready);
        // The entry's fields are empty, so the restart starts nothing and the screen stays ready.
        entry.mainAction();
        QCOMPARE(timer.state(), TimerWidget::State::ready);
    }
};

TIRVELLE_TEST_MAIN(TestTimerEntry)
#include "tst_TimerEntry.moc"
