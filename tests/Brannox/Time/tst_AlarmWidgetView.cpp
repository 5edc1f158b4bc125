/*
 * Tests the alarm widget's QML view hosted in a window: its layout at each size, the switch that
 * arms it, what happens while its window is hidden, and the ringing panel. init installs a manual
 * clock at 07:29 UTC, a recording sound player and a fake notification center as shared services,
 * then builds an alarm set for 07:30. cleanup undoes this in reverse: the view before the alarm it
 * shows, and the alarm before the services it uses. Each test calls show() to pick a size and
 * build the view before it looks up items by object name.
 */
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Time/AlarmWidget.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/RecordingSoundPlayer.h"
#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <ctime>
#include <memory>
#include <optional>

using namespace Brannox;
using Tirvelle::Test::FakeNotificationCenter;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::RecordingSoundPlayer;
using namespace std::chrono_literals;

class TestAlarmWidgetView : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    // Optional so that init can put a fresh clock at the same start time in place for every test.
    std::optional<ManualClock> m_clock;
    // Held by pointer so that cleanup can end the shared-clock scope at a chosen point, after the
    // alarm that reads the clock is gone.
    std::unique_ptr<Tirvelle::Test::SharedClockScope> m_clockScope;
    RecordingSoundPlayer m_sounds;
    std::unique_ptr<Tirvelle::Test::SharedSoundPlayerScope> m_soundScope;
    FakeNotificationCenter m_center;
    // Recreated in init and destroyed in cleanup before the services it was built against are
    // withdrawn.
    std::unique_ptr<AlarmWidget> m_alarm;
    std::optional<Tirvelle::Test::HostedWidgetView> m_view;

    // The alarm's view in a window, as a widget window hosts it.
    bool show(WidgetSizeType size)
    {
        // The size is set on the alarm's window before the view is built, so the view is created
        // at that size.
        m_alarm->editWindow([size](WidgetWindow& window) { window.setSizeType(size); });
        // emplace destroys any earlier view before it builds the new one on the same engine and
        // alarm.
        m_view.emplace(m_engine, *m_alarm);
        return m_view->isReady();
    }
    QQuickItem* find(const char* name) const { return m_view->find(QLatin1String(name)); }
    QRectF place(const char* name) const { return m_view->place(QLatin1String(name)); }
    // A failed click is recorded as a failure of the running test rather than passing silently.
    void click(const char* name) { QVERIFY(m_view->click(QLatin1String(name))); }

private Q_SLOTS:
    void initTestCase()
    {
        // Lets the engine resolve the app's QML modules from the compiled-in resources.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // tzset makes the C library reread TZ, so local-time conversions in the process use UTC,
        // matching the UTC times the tests compare against.
        qputenv("TZ", "UTC");
        tzset();
        // Sets a fixed default locale for the texts the view formats.
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    }

    void init()
    {
        // Monday 1 January 2024, 07:29 UTC.
        m_clock.emplace(QDateTime(QDate(2024, 1, 1), QTime(7, 29), Qt::UTC));
        // The scopes are built after the clock and sound player they wrap, and cleanup ends them
        // only after the alarm is gone.
        m_clockScope = std::make_unique<Tirvelle::Test::SharedClockScope>(*m_clock);
        m_soundScope = std::make_unique<Tirvelle::Test::SharedSoundPlayerScope>(m_sounds);
        WidgetsContext::shared().setNotificationCenter(&m_center);
        m_alarm = std::make_unique<AlarmWidget>(false);
        // One minute after the clock's start: advancing 62 s below carries the clock from 07:29:00
        // to 07:30:02, just past the alarm.
        m_alarm->setTimeOfDay(7, 30);
    }
    void cleanup()
    {
        // Order matters: the view holds the alarm, and the alarm uses the notification center,
        // sound player and clock.
        m_view.reset();
        m_alarm.reset();
        WidgetsContext::shared().setNotificationCenter(nullptr);
        m_soundScope.reset();
        m_clockScope.reset();
    }

    // Small: one column. Medium: the switch beside the time, the details side by side.
    void arrangementBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::newRow("small") << WidgetSizeType::small;
        QTest::newRow("medium") << WidgetSizeType::medium;
    }
    void arrangementBySize()
    {
        QFETCH(WidgetSizeType, size);
        QVERIFY(show(size));
        const QRectF time = place("timeText");
        const QRectF toggle = place("switchButton");
        const QRectF repeat = place("repeatText");
        const QRectF sound = place("soundText");
        QCOMPARE(find("timeText")->property("text").toString(), QStringLiteral("07:30"));
        QVERIFY(!find("amPmText")->isVisible());
        QCOMPARE(find("repeatText")->property("text").toString(), QStringLiteral("Repeat: Never"));
        QCOMPARE(find("soundText")->property("text").toString(), QStringLiteral("Sound: Alert"));
        // Small: the switch sits below the time and the sound line below the repeat line.
        if (size == WidgetSizeType::small) {
            QVERIFY(toggle.top() >= time.bottom());
            QVERIFY(sound.top() >= repeat.bottom());
        } else {
            // Medium: each pair sits side by side, and the repeat and sound lines share one top
            // edge.
            QVERIFY(toggle.left() >= time.right());
            QVERIFY(sound.left() >= repeat.right());
            QCOMPARE(sound.top(), repeat.top());
        }
        // At either size the switch and the sound line must lie wholly inside the window, not
        // clipped off its edge.
        QVERIFY(QRectF(QPointF(), m_view->window().size()).contains(toggle));
        QVERIFY(QRectF(QPointF(), m_view->window().size()).contains(sound));
    }

    void theSwitchArmsTheAlarm()
    {
        QVERIFY(show(WidgetSizeType::medium));
        m_alarm->setActive(false);
        // Waits until the view shows the model's change before clicking, so the click turns the
        // alarm on rather than off.
        QTRY_COMPARE(find("switchButton")->property("text").toString(), QStringLiteral("Off"));
        click("switchButton");
        QVERIFY(m_alarm->isActive());
        // Arming through the view must also leave a pending request behind, not just flip the
        // flag.
        QVERIFY(m_alarm->nextPendingRequest());
    }

    // Widgets hidden from the side panel hide their windows and keep the views: the model then
    // leaves the ring to the notification, which stays pending for the scheduler to deliver.
    void aHiddenWindowLeavesTheRingToTheNotification()
    {
        QVERIFY(show(WidgetSizeType::small));
        // Turning it off and on again arms it afresh from the manual clock's current time.
        m_alarm->setActive(false);
        m_alarm->setActive(true);
        QVERIFY(m_alarm->plannedDate());
        m_view->window().hide();
        // 07:29:00 plus 62 s is 07:30:02, past the alarm, yet with the window hidden no ringing
        // starts and no sound loop plays.
        m_clock->advance(62s);
        QVERIFY(!m_alarm->isRinging());
        QVERIFY(m_sounds.loops.isEmpty());
        const auto pending = m_center.pendingRequests();
        // The notification for this alarm, matched by the alarm's id, is still pending at the
        // center.
        QVERIFY(std::any_of(pending.cbegin(), pending.cend(),
                            [this](const auto& r) { return r.identifier == m_alarm->id(); }));
        // Shown again, it plans by itself once more.
        m_view->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view->window()));
        // At 07:30:02 today's 07:30 has passed, so the next plan is 07:30 on 2 January.
        QCOMPARE(m_alarm->plannedDate().value_or(QDateTime()),
                 QDateTime(QDate(2024, 1, 2), QTime(7, 30), Qt::UTC));
    }

    // The panel offers stop, and snooze only when allowed; stop hides it. It fills the card and
    // hides the time, never half of it.
    void ringingPanel_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("snoozeAllowed");
        QTest::newRow("small, snooze allowed") << WidgetSizeType::small << true;
        QTest::newRow("small, no snooze") << WidgetSizeType::small << false;
        QTest::newRow("medium, snooze allowed") << WidgetSizeType::medium << true;
    }
    void ringingPanel()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, snoozeAllowed);
        // Set before show so that the view is built with the snooze choice already made.
        m_alarm->setSnoozeAllowed(snoozeAllowed);
        QVERIFY(show(size));
        m_alarm->setActive(false);
        m_alarm->setActive(true);
        // No stop button exists before the alarm rings, so find returns null here.
        QVERIFY(!find("stopButton"));
        m_clock->advance(62s);
        QVERIFY(m_alarm->isRinging());
        // The panel appears only after the ringing state reaches the view, so the check retries
        // until it shows.
        QTRY_VERIFY(find("stopButton") && find("stopButton")->isVisible());
        QCOMPARE(find("snoozeButton")->isVisible(), snoozeAllowed);
        QCOMPARE(find("ringingLabel")->property("text").toString(), m_alarm->label());
        // Our "alarm" animation, tinted, loads in the animation player.
        QTRY_COMPARE(find("alarmAnimation")->property("status").toInt(), 2);
        // The panel covers the whole card, with the card's corners; the switch stays where it
        // was, under it.
        QVERIFY(find("switchButton")->isVisible());
        const QRectF panel = place("ringingPanel");
        // The panel's rectangle matches the item's whole size from the origin: it covers the card
        // exactly.
        QCOMPARE(panel, QRectF(QPointF(0, 0), m_view->item()->size()));
        QCOMPARE(find("ringingPanel")->property("item").value<QQuickItem*>()->property("radius"),
                 QVariant(21.0));
        // Holding the whole time rectangle means the panel covers the time completely, with no
        // part left showing at an edge.
        QVERIFY2(panel.contains(place("timeText")), "the time shows beside the panel");
        // The buttons stay inside it.
        QVERIFY(panel.contains(place("stopButton")));
        if (snoozeAllowed)
            QVERIFY(panel.contains(place("snoozeButton")));
        // Stop ends the ringing and disarms the alarm; the panel then leaves the view.
        click("stopButton");
        QVERIFY(!m_alarm->isRinging());
        QVERIFY(!m_alarm->isActive());
        QTRY_VERIFY(!find("stopButton"));
    }
};

TIRVELLE_TEST_MAIN(TestAlarmWidgetView)
#include "tst_AlarmWidgetView.moc"
