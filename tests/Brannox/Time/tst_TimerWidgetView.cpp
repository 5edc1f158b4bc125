/*
 * Drives a QML timer view bound to a TimerWidget through its screens, its key handling, how often
 * it repaints and how its ring moves, with time and sound replaced in every test. init installs
 * m_clock and m_sounds as the shared clock and sound player through scope objects, and cleanup
 * removes them in reverse order. As a result, time passes only through m_clock.advance, and played
 * sounds are read from m_sounds.names. Each test builds a new QmlScene from kScene, sets the
 * view's widget property to a TimerWidget on the stack, and then finds items by objectName through
 * the item tree.
 */
#include "Brannox/Time/TimerEntry.h"
#include "Brannox/Time/TimerWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/RecordingSoundPlayer.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using Brannox::TimerEntry;
using Brannox::TimerWidget;
using Tirvelle::Test::QmlScene;
using namespace std::chrono_literals;

namespace {

// A timer view 330 x 155 (medium) beside a text field, in one window.
const QByteArray kScene = R"(
Item {
    property alias view: view
    property alias field: field
    TimerWidgetView { id: view; objectName: "view"; width: 330; height: 155 }
    TextInput { id: field; objectName: "field"; y: 160; width: 100; height: 20 }
}
)";

// Returns a visible marker instead of dereferencing null, so a failed comparison names a missing
// item rather than showing an empty text.
QString textOf(const QQuickItem* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

class TestTimerWidgetView : public QObject
{
    Q_OBJECT

private:
    // The only time source the view sees while m_clockScope exists, so advancing it is how each
    // test moves a running timer.
    Tirvelle::Test::ManualClock m_clock;
    // Held by pointer so init can install it and cleanup can remove it around every test function.
    std::unique_ptr<Tirvelle::Test::SharedClockScope> m_clockScope;
    // Records the name of each sound played, in order.
    Tirvelle::Test::RecordingSoundPlayer m_sounds;
    std::unique_ptr<Tirvelle::Test::SharedSoundPlayerScope> m_soundScope;

    // Through the item tree: the entry's columns come from a Repeater.
    static QQuickItem* find(QmlScene& scene, const char* name)
    {
        // May return null when no item carries that object name.
        return Tirvelle::Test::findItem(scene.root(), QLatin1String(name));
    }
    static void click(QmlScene& scene, const char* name)
    {
        // QVERIFY2 records the failure and returns from this helper only, so on a missing item the
        // click is skipped and the calling test goes on.
        QQuickItem* item = find(scene, name);
        QVERIFY2(item, name);
        QTest::mouseClick(&scene.window(), Qt::LeftButton, Qt::NoModifier,
                          QmlScene::centreOf(item));
    }
    // Takes the first TimerEntry among the view item's QObject children, or null if it has none.
    static TimerEntry* entryOf(QmlScene& scene)
    {
        return scene.find<QQuickItem>(QStringLiteral("view"))->findChild<TimerEntry*>();
    }

private Q_SLOTS:
    void init()
    {
        // The clock is installed before the sound player, and cleanup releases them in the
        // opposite order.
        m_clockScope = std::make_unique<Tirvelle::Test::SharedClockScope>(m_clock);
        m_soundScope = std::make_unique<Tirvelle::Test::SharedSoundPlayerScope>(m_sounds);
    }
    void cleanup()
    {
        m_soundScope.reset();
        m_clockScope.reset();
    }

    // Entered by clicks and keys, run, ended: each screen shows what it should.
    void screens()
    {
        TimerWidget timer(false);
        timer.setShowsConfetti(false);
        timer.setShowsNotification(false);
        // This is the name m_sounds must hold, alone, once the run ends.
        timer.setSoundName(QStringLiteral("Hero"));
        QmlScene scene(kScene);
        QVERIFY(scene.isReady());
        // Every check below reads the view through this binding, so it must come after the scene
        // is ready.
        find(scene, "view")->setProperty("widget", QVariant::fromValue(&timer));

        // Before anything is entered, the entry row shows, the run screen is absent or hidden, and
        // both buttons are disabled.
        QVERIFY(find(scene, "entryRow")->isVisible());
        const QQuickItem* runScreen = find(scene, "runScreen");
        QVERIFY(!runScreen || !runScreen->isVisible());
        QVERIFY(!find(scene, "mainButton")->isEnabled());
        QVERIFY(!find(scene, "cancelButton")->isEnabled());

        // Two clicks on the seconds arrow give 2 seconds, which is enough to enable the main
        // button.
        click(scene, "secondsUpButton");
        click(scene, "secondsUpButton");
        QCOMPARE(textOf(find(scene, "secondsValue")), QStringLiteral("2"));
        QVERIFY(find(scene, "mainButton")->isEnabled());
        // Clicking the minutes value focuses it. The window must be active before the key click,
        // which then types 1 into minutes, for 1:02 in all.
        click(scene, "minutesValue");
        QTRY_VERIFY(scene.window().isActive());
        QTest::keyClick(&scene.window(), Qt::Key_1, Qt::NoModifier);
        QCOMPARE(textOf(find(scene, "minutesValue")), QStringLiteral("1"));

        // Starting the run swaps the entry row for the run screen, shows 1:02 as both remaining
        // and total time, and turns the main button into pause.
        click(scene, "mainButton");
        QCOMPARE(timer.state(), TimerWidget::State::timer);
        QVERIFY(!find(scene, "entryRow")->isVisible());
        QVERIFY(find(scene, "runScreen")->isVisible());
        QCOMPARE(textOf(find(scene, "remainingTime")), QStringLiteral("1:02"));
        QCOMPARE(textOf(find(scene, "runningTotal")), QStringLiteral("1:02"));
        QCOMPARE(find(scene, "mainButton")->property("symbol").toString(),
                 QStringLiteral("pause.fill"));

        // 62.1 s passes the 62 s run by 100 ms, so the timer has ended: state ready, 0:00 shown, a
        // restart symbol, and exactly one sound played.
        m_clock.advance(62100ms);
        QCOMPARE(timer.state(), TimerWidget::State::ready);
        QCOMPARE(textOf(find(scene, "remainingTime")), QStringLiteral("0:00"));
        QVERIFY(find(scene, "readyTotal"));
        QCOMPARE(find(scene, "mainButton")->property("symbol").toString(),
                 QStringLiteral("arrow.clockwise"));
        QCOMPARE(m_sounds.names, QStringList{QStringLiteral("Hero")});
        // The bell rings: two moments of it differ.
        auto* bell = find(scene, "bell");
        // The bell's content appears later, hence the wait until its item property is set.
        QTRY_VERIFY(bell->property("item").value<QQuickItem*>());
        // A 20 px square in bell coordinates, starting 2 px above and left of its origin, mapped
        // to window pixels for grabbing.
        const QRect area = bell->mapRectToScene(QRectF(-2, -2, 20, 20)).toAlignedRect();
        // Each later poll advances the clock 100 ms before grabbing again, so the picture must
        // change within 3 s of polling driven by the shared clock.
        const QImage first = scene.window().grabWindow().copy(area);
        // The bell plays on the shared clock.
        QTRY_VERIFY_WITH_TIMEOUT(
            (m_clock.advance(100ms), scene.window().grabWindow().copy(area) != first), 3000);

        // Cancel from the ended state goes back to input: the entry row returns and the run screen
        // is gone or hidden.
        click(scene, "cancelButton");
        QCOMPARE(timer.state(), TimerWidget::State::input);
        QVERIFY(find(scene, "entryRow")->isVisible());
        runScreen = find(scene, "runScreen");
        QVERIFY(!runScreen || !runScreen->isVisible());
    }

    // One key filter per view, however often the window becomes key, and none once the view
    // is gone; keys for a text field are left to it.
    void keyFilter()
    {
        TimerWidget timer(false);
        QmlScene scene(kScene);
        QVERIFY(scene.isReady());
        find(scene, "view")->setProperty("widget", QVariant::fromValue(&timer));
        // Filtering begins only once the window is active, hence the QTRY.
        TimerEntry* entry = entryOf(scene);
        QVERIFY(entry);
        QTRY_VERIFY(entry->isFiltering());
        // Losing key status three times must stop filtering each time, and the single key click
        // below must still set minutes to exactly 4.
        for (int i = 0; i < 3; ++i) {
            entry->setKeyWindow(false);
            QVERIFY(!entry->isFiltering());
            entry->setKeyWindow(true);
        }
        entry->focus(TimerEntry::Minutes);
        QTest::keyClick(&scene.window(), Qt::Key_4, Qt::NoModifier);
        QCOMPARE(entry->minutes(), 4);

        // Not key: the keys are not the timer's.
        entry->setKeyWindow(false);
        // While the window is not key, 5 must leave minutes at 4.
        QTest::keyClick(&scene.window(), Qt::Key_5, Qt::NoModifier);
        QCOMPARE(entry->minutes(), 4);
        entry->setKeyWindow(true);

        // A focused text field keeps its key: the field shows 7, and minutes stay at 4.
        auto* field = find(scene, "field");
        field->forceActiveFocus();
        QTest::keyClick(&scene.window(), Qt::Key_7, Qt::NoModifier);
        QCOMPARE(entry->minutes(), 4);
        QCOMPARE(textOf(field), QStringLiteral("7"));
        // Focus is released so that a remaining filter would be the only thing able to take the
        // next key.
        field->setFocus(false);

        // After the view is deleted, a key must change nothing, and the field still reads 7.
        delete find(scene, "view");
        QTest::keyClick(&scene.window(), Qt::Key_8, Qt::NoModifier);
        QCOMPARE(textOf(field), QStringLiteral("7"));
    }

    // Idle views draw nothing; a running one draws when its text changes, about once a second.
    void repaintsOnlyWhenTheTextChanges()
    {
        TimerWidget timer(false);
        timer.setShowsConfetti(false);
        QmlScene scene(kScene);
        QVERIFY(scene.isReady());
        find(scene, "view")->setProperty("widget", QVariant::fromValue(&timer));
        // The first wait lets the frames of the first draw pass before the spy starts counting.
        QTest::qWait(300);
        QSignalSpy frames(&scene.window(), &QQuickWindow::frameSwapped);
        QTest::qWait(300);
        QCOMPARE(frames.size(), 0);

        // Frames from the start of the run are dropped below before counting.
        timer.run(600);
        QTest::qWait(100);
        frames.clear();
        // Ten steps of 100 ms make one clock second, with short real waits so that rendering can
        // happen between them.
        for (int i = 0; i < 10; ++i) {
            m_clock.advance(100ms);
            QTest::qWait(20);
        }
        // One second: one new text.
        QVERIFY2(frames.size() <= 2, qPrintable(QString::number(frames.size())));
        // Ticking stops before the timer and the scene go out of scope.
        timer.stopTicking();
    }

    // The ring's end moves by whole pixels of its arc: in an hour's run a second moves it by
    // a tenth of a pixel, so the ring stays as drawn until a pixel's worth has passed.
    void ringMovesByWholePixels()
    {
        TimerWidget timer(false);
        timer.setShowsConfetti(false);
        QmlScene scene(kScene);
        QVERIFY(scene.isReady());
        find(scene, "view")->setProperty("widget", QVariant::fromValue(&timer));
        timer.run(3600);
        QTRY_VERIFY(find(scene, "ring"));
        QQuickItem* ring = find(scene, "ring");
        // With an arc longer than 100 px over 3600 s, one second moves it by less than a pixel.
        const double pixels = ring->property("arcPixels").toDouble();
        QVERIFY(pixels > 100);
        const double start = ring->property("value").toDouble();
        QCOMPARE(start, 1.0);
        QSignalSpy moved(ring, SIGNAL(valueChanged()));
        // One second lowers progress but not value, so valueChanged stays silent.
        m_clock.advance(1s);
        QVERIFY(timer.progress() < 1);
        QCOMPARE(moved.size(), 0);
        // ceil(3600 / pixels) seconds is at least one pixel's worth. For example, a 360 px arc
        // gives 10 s, so 11 s have passed in all, which is 1.1 px and one change.
        m_clock.advance(std::chrono::seconds(int(std::ceil(3600 / pixels))));
        QCOMPARE(moved.size(), 1);
        const double value = ring->property("value").toDouble();
        // Value times arc pixels is a whole number, so the ring snaps to pixels.
        QCOMPARE(value * pixels, std::round(value * pixels));
        // It also stays within half a pixel of the true progress, which means it is rounded to the
        // nearest pixel.
        QVERIFY(std::abs(value - timer.progress()) <= 0.5 / pixels);
        timer.stopTicking();
    }
};

TIRVELLE_TEST_MAIN(TestTimerWidgetView)
#include "tst_TimerWidgetView.moc"
