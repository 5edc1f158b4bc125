/*
 * Qt Test suite for the alarm widget. It checks the stored form (decoding, defaults, round trip),
 * how switching an alarm on becomes notification requests, next fire dates against systemd and a
 * Python zoneinfo oracle, ringing, stopping and snoozing under a manual clock, answers from
 * delivered notifications, repair of unusable stored ids, and the alarm texts and sound list.
 * Around every test and data row, init and cleanup install a fresh fake notification centre, the
 * shared manual clock and the recording sound player, and reset TZ to UTC, so tests that change
 * the zone, locale or centre leave nothing behind. Time moves only through m_clock, and tests
 * check ringing right after each advance.
 */
#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Platform/NotificationScheduler.h"
#include "Brannox/Time/AlarmSounds.h"
#include "Brannox/Time/AlarmTexts.h"
#include "Brannox/Time/AlarmWidget.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/RecordingSoundPlayer.h"
#include "tests/Support/StandardOutputCapture.h"
#include "tests/Support/SystemdCalendar.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <ctime>

using namespace Brannox;
using Tirvelle::Test::FakeNotificationCenter;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::RecordingSoundPlayer;
using namespace std::chrono_literals;

// Registers DateComponents with Qt's meta-type system so it can be a QTest data column and be read
// back by QFETCH and QTEST in the snooze rows.
Q_DECLARE_METATYPE(Brannox::DateComponents)

namespace {

// Changes the process time zone for the rest of the test; cleanup sets it back to UTC.
void setZone(const QByteArray& zone)
{
    // Setting TZ alone is not enough: tzset makes the C library reread it, so later local-time
    // conversions in this process use the new zone.
    qputenv("TZ", zone);
    tzset();
}

// Builds a wall-clock time in the current TZ and returns it in UTC, so expected values compare
// equal to the alarm's dates whatever zone is set; under UTC, local(2024, 1, 1, 7, 30) is 07:30Z.
QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

// When nothing is planned this yields an invalid QDateTime, so a QCOMPARE against an expected date
// fails with a readable message rather than reading an empty optional.
QDateTime planned(const AlarmWidget& alarm)
{
    return alarm.plannedDate().value_or(QDateTime());
}

// Builds a systemd OnCalendar expression for the oracle. Bits 0 to 6 of days stand for Sunday to
// Saturday, and the second is fixed at 02 to match the alarms' trigger second. For example, hour
// 7, minute 30 and days 34 (bits 1 and 5) give "Mon,Fri *-*-* 07:30:02".
QString systemdEvent(int hour, int minute, qint64 days)
{
    static const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList listed;
    // Only the seven low bits are read, so a bit above Saturday lists no day.
    for (int day = 0; day < 7; ++day) {
        if (days & (qint64(1) << day))
            listed.append(QString::fromLatin1(names[day]));
    }
    // Hour and minute are zero-padded to two digits, so 7:05 becomes 07:05.
    const QString time = QStringLiteral("*-*-* %1:%2:02")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'));
    // With no day listed the expression fires daily, and the first daily elapse after the base is
    // exactly a one-shot alarm's next date.
    return listed.isEmpty() ? time : listed.join(u',') + u' ' + time;
}

// A notification centre on the app's own scheduler, which keeps each request's fire date, so a
// test sees where a skipped weekly occurrence moved to.
class SchedulingCenter : public NotificationCenter
{
public:
    // The scheduler is built on store, and store is declared first, so it already exists when the
    // scheduler takes it; swapping the two member declarations would hand the scheduler an
    // unconstructed store.
    explicit SchedulingCenter(Clock& clock)
        : scheduler(store, clock)
    {}

    UserDefaults store;
    NotificationScheduler scheduler;

    // Authorization is always granted, so every alarm switched on here really schedules.
    std::expected<bool, QString> requestAuthorization() override { return true; }
    std::expected<void, QString> add(const NotificationRequest& request) override
    {
        return scheduler.add(request);
    }
    void removePendingRequests(const QStringList& identifiers) override
    {
        scheduler.remove(identifiers);
    }
    // Forwarded to the scheduler so a skipped weekly occurrence moves its stored fire date on; the
    // stop-or-snooze test reads that date back through scheduler.fireDate.
    void skipPendingOccurrence(const QString& identifier) override { scheduler.skip(identifier); }
    QList<NotificationRequest> pendingRequests() const override { return scheduler.pending(); }
    // Categories are dropped here; only the fake centre records them.
    void setCategories(const QList<NotificationCategory>&) override {}
};

} // namespace

// Each slot ending in _data supplies rows to the slot of the same name, and QTest runs init before
// and cleanup after every row, so each row starts from Monday 09:00 UTC with an empty centre.
class TestAlarmWidget : public QObject
{
    Q_OBJECT

private:
    // Monday 1 January 2024, 09:00 UTC.
    ManualClock m_clock{QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC)};
    // Made in init and reset in cleanup, so the shared clock scope lasts exactly one test.
    std::unique_ptr<Tirvelle::Test::SharedClockScope> m_clockScope;
    // Lives across tests, so init clears its recorded loops and stops.
    RecordingSoundPlayer m_sounds;
    std::unique_ptr<Tirvelle::Test::SharedSoundPlayerScope> m_soundScope;
    // Replaced for every test and passed by raw pointer to the shared widgets context, which
    // cleanup clears before the centre is destroyed.
    std::unique_ptr<FakeNotificationCenter> m_center;

    // A quiet alarm at the given local time, switched on and scheduled.
    std::unique_ptr<AlarmWidget> armedAlarm(int hour, int minute, Weekdays days = Weekdays::never)
    {
        // A new alarm decodes as active, so the switch is turned off and then on again below; that
        // makes it really change state and schedule its requests in the current centre.
        auto alarm = std::make_unique<AlarmWidget>(false);
        // Repeat days and time are set before the switch goes on, so the requests built at that
        // moment already carry them.
        alarm->setRepeatWeekdays(days);
        alarm->setTimeOfDay(hour, minute);
        alarm->setActive(false);
        alarm->setActive(true);
        return alarm;
    }

    static bool isUsable(const QString& id)
    {
        // Requires the plain 36-character form that QUuid parses: the braced form (38 characters),
        // short ids and empty strings all fail.
        return id.size() == 36 && !QUuid::fromString(id).isNull();
    }

    // Keeps the centre's order, so comparing it with a QStringList also checks the order in which
    // requests are pending.
    QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const auto& request : m_center->pendingRequests())
            identifiers.append(request.identifier);
        return identifiers;
    }

private Q_SLOTS:
    void init()
    {
        // Zone, locale and clock are reset because single tests change all three, and texts and
        // week order depend on them.
        setZone("UTC");
        // Pins the C locale as well as Qt's default one; the repeat-day rows override LC_ALL per
        // row to change which weekday comes first.
        qputenv("LC_ALL", "en_US.UTF-8");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_clock.setNow(QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
        m_clockScope = std::make_unique<Tirvelle::Test::SharedClockScope>(m_clock);
        m_soundScope = std::make_unique<Tirvelle::Test::SharedSoundPlayerScope>(m_sounds);
        m_sounds.loops.clear();
        m_sounds.stops.clear();
        // A centre of its own per test, so the category is registered on each.
        m_center = std::make_unique<FakeNotificationCenter>();
        // Alarms made from now on schedule through this fake centre.
        WidgetsContext::shared().setNotificationCenter(m_center.get());
    }
    void cleanup()
    {
        // The context is detached before the centre it points to is destroyed, so no widget can
        // reach a freed centre.
        WidgetsContext::shared().setNotificationCenter(nullptr);
        m_center.reset();
        m_soundScope.reset();
        m_clockScope.reset();
        // Some tests switch to other zones; every test expects to start in UTC.
        setZone("UTC");
    }

    // Stored form.

    void decodesEveryKeyOrItsDefault_data()
    {
        // Each row feeds the stored components and the values the alarm must decode from them; a
        // key that is missing or of the wrong type must give its default.
        QTest::addColumn<Components>("components");
        // Every malformed id row expects "*", meaning a freshly made upper-case UUID rather than
        // any stored value.
        QTest::addColumn<QString>("id"); // "*" for a new UUID
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<qint64>("repeatWeekdays");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("soundName");
        QTest::addColumn<bool>("isSnoozeAllowed");
        QTest::addColumn<bool>("showsConfetti");
        QTest::newRow("window keys only")
            << Components{{"size", "small"}} << "*" << true << qint64(0) << "⏰ Alarm"
            << "Alert" << true << false;
        QTest::newRow("empty id replaced")
            << Components{{"id", ""}} << "*" << true << qint64(0) << "⏰ Alarm"
            << "Alert" << true << false;
        QTest::newRow("numeric id replaced")
            << Components{{"id", 42}} << "*" << true << qint64(0) << "⏰ Alarm"
            << "Alert" << true << false;
        QTest::newRow("short id replaced")
            << Components{{"id", "A-1"}} << "*" << true << qint64(0) << "⏰ Alarm"
            << "Alert" << true << false;
        // The braced spelling parses as a UUID but is still replaced, because the stored form must
        // be the bare 36-character one.
        QTest::newRow("braced id replaced")
            << Components{{"id", "{0A1B2C3D-0000-4000-8000-00000000000A}"}} << "*" << true
            << qint64(0) << "⏰ Alarm"
            << "Alert" << true << false;
        // 62 sets bits 1 to 5, Monday through Friday, and every key here holds a well-typed
        // non-default value, so each getter is shown to read its own key.
        QTest::newRow("every key")
            << Components{{"id", "0a1b2c3d-0000-4000-8000-00000000000a"},
                          {"isActive", false},
                          {"repeatWeekdays", 62},
                          {"label", "Run"},
                          {"soundName", "Pulse"},
                          {"isSnoozeAllowed", false},
                          {"showsConfetti", true}}
            << "0a1b2c3d-0000-4000-8000-00000000000a" << false << qint64(62) << "Run"
            << "Pulse" << false << true;
        // Values of the wrong type are not converted: the string "62" does not become days 62, and
        // the number 7 does not become a label; each key falls back to its default.
        QTest::newRow("mistyped") << Components{{"isActive", "no"},
                                                {"repeatWeekdays", "62"},
                                                {"label", 7},
                                                {"soundName", true}}
                                  << "*" << true << qint64(0) << "⏰ Alarm"
                                  << "Alert" << true << false;
    }
    void decodesEveryKeyOrItsDefault()
    {
        QFETCH(Components, components);
        QFETCH(QString, id);
        const AlarmWidget alarm(components);
        // A replacement id must parse as a UUID, be 36 characters long and be upper case.
        if (id == u"*")
            QVERIFY2(!QUuid::fromString(alarm.id()).isNull() && alarm.id().size() == 36 &&
                         alarm.id() == alarm.id().toUpper(),
                     qPrintable(alarm.id()));
        else
            QCOMPARE(alarm.id(), id);
        QTEST(alarm.isActive(), "isActive");
        QTEST(alarm.repeatWeekdays().rawValue(), "repeatWeekdays");
        QTEST(alarm.label(), "label");
        QTEST(alarm.soundName(), "soundName");
        QTEST(alarm.isSnoozeAllowed(), "isSnoozeAllowed");
        QTEST(alarm.showsConfetti(), "showsConfetti");
        // With no stored time the alarm takes the clock's current moment, Monday 09:00 UTC from
        // init.
        if (!components.contains("time"))
            QCOMPARE(alarm.time(), m_clock.now());
    }

    // Checks that the alarm's time is stored as a full moment, that the repeat days are stored as
    // their raw bits, and that decoding the stored form gives back the same components.
    void storesTheMomentAndRoundTrips()
    {
        AlarmWidget alarm(false);
        alarm.setTimeOfDay(7, 30);
        alarm.setRepeatWeekdays(Weekdays::monday | Weekdays::friday);
        const Components stored = alarm.components();
        // That day's 07:30 in seconds since 1970, not a time of day.
        QCOMPARE(stored.value("time").toDouble(),
                 double(local(2024, 1, 1, 7, 30).toSecsSinceEpoch()));
        // 34 is Monday's bit value 2 plus Friday's bit value 32.
        QCOMPARE(stored.value("repeatWeekdays").toLongLong(), 34);
        // The window's own keys are stored beside the alarm's.
        QVERIFY(stored.contains("size"));
        const AlarmWidget back(stored);
        QCOMPARE(back.id(), alarm.id());
        QCOMPARE(back.time(), alarm.time());
        QCOMPARE(back.components(), stored);
    }

    // A real copy keeps the window settings but is a new alarm: new id, default label and a time
    // read afresh from the clock. The clock is moved by a minute first, so a copied time would not
    // pass.
    void realCopyIsANewAlarm()
    {
        AlarmWidget alarm(false);
        alarm.setTimeOfDay(6, 0);
        alarm.setLabel(QStringLiteral("Gym"));
        alarm.editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::small); });
        m_clock.setNow(m_clock.now().addSecs(60));
        const auto copy = alarm.realCopy();
        // realCopy returns the base widget type; the cast is needed to reach the alarm getters.
        const auto& other = static_cast<const AlarmWidget&>(*copy);
        QVERIFY(other.id() != alarm.id());
        QCOMPARE(other.label(), AlarmWidget::defaultLabel());
        QCOMPARE(other.time(), m_clock.now());
        QCOMPARE(other.window().sizeType(), WidgetSizeType::small);
    }

    // Scheduling.

    void oneShotAlarmHasOneRequestInTheAlarmCategory()
    {
        // At Monday 09:00 a one-shot alarm for 07:30 gives a single request named after the alarm
        // itself, with no weekday and with second 2.
        const auto alarm = armedAlarm(7, 30);
        QCOMPARE(m_center->pendingRequests().size(), 1);
        const NotificationRequest request = m_center->pendingRequests().first();
        QCOMPARE(request.identifier, alarm->id());
        // The fields read hour, minute, second and weekday; a one-shot carries no weekday and does
        // not repeat.
        QCOMPARE(request.trigger.dateComponents(), (DateComponents{7, 30, 2, std::nullopt}));
        QVERIFY(!request.trigger.repeats());
        QCOMPARE(request.content,
                 (NotificationContent{"Tirvelle", "⏰ Alarm", "alarm", NotificationSound{"Alert"}}));
        // Scheduled at 09:00, it next fires tomorrow.
        QCOMPARE(request.nextTriggerDate().value_or(QDateTime()), local(2024, 1, 2, 7, 30, 2));
        // Switching on registers the alarm category with the centre, and that category carries two
        // actions.
        QCOMPARE(m_center->categories,
                 QList<NotificationCategory>{AlarmWidget::notificationCategory()});
        const auto actions = m_center->categories.first().actions;
        QCOMPARE(actions.size(), 2);
        // The third field is true for Snooze and false for Stop.
        QCOMPARE(actions[0], (NotificationAction{"Snooze", "Snooze", true}));
        QCOMPARE(actions[1], (NotificationAction{"Stop", "Stop", false}));
    }

    // The schedule's trace is a debug line: nothing on standard output, nothing at the
    // default level.
    void theScheduleIsTracedAtDebugLevelOnly_data()
    {
        QTest::addColumn<bool>("debugOn");
        QTest::newRow("debug on") << true;
        QTest::newRow("debug off") << false;
    }
    // Installs a capturing log sink, turns the alarm on while standard output is captured, and
    // then checks three things: nothing was printed, non-debug lines never name the alarm, and the
    // debug trace is a header line plus one line per request.
    void theScheduleIsTracedAtDebugLevelOnly()
    {
        QFETCH(bool, debugOn);
        auto sink = std::make_shared<Tirvelle::Test::FakeLogSink>();
        // With Debug disabled the sink must record no trace, so the expected list becomes empty.
        if (!debugOn)
            sink->disable(LogLevel::Debug);
        // Sherlog::setSink returns the sink it replaces, so the previous sink can be put back
        // afterwards.
        const auto previous = Sherlog::setSink(sink);
        std::unique_ptr<AlarmWidget> alarm;
        const QString printed = Tirvelle::Test::captureStdout([&] {
            alarm = armedAlarm(7, 30);
            // The listing is queued.
            QCoreApplication::processEvents();
        });
        // Restored before any check, so a failing QCOMPARE, which returns from the slot at once,
        // cannot leave the fake sink installed for later tests.
        Sherlog::setSink(previous);
        QCOMPARE(printed, QString());
        QStringList traced;
        for (const auto& line : sink->lines()) {
            if (line.level == LogLevel::Debug)
                traced.append(line.text);
            else
                QVERIFY2(!line.text.contains(alarm->id()), qPrintable(line.text));
        }
        const QStringList expected =
            debugOn ? QStringList{QStringLiteral("Current Alarms"),
                                  QStringLiteral("hour: 7 minute: 30 second: 2 ") + alarm->id()}
                    : QStringList{};
        // Switching on lists once per change; every listing reads the same.
        QStringList listed = traced.filter(QStringLiteral("Alarms")) + traced.filter(alarm->id());
        listed.removeDuplicates();
        QCOMPARE(listed, expected);
    }

    // The suffix is the Sunday-based bit index (Sunday 0 to Saturday 6), and the trigger weekday
    // is one-based with Sunday as 1, so Monday is suffix "1" and weekday 2. The requests follow
    // the locale's first day: with de_DE, every day runs 1 to 6 and then 0.
    void repeatDaysGiveOneWeeklyRequestEach_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<QList<int>>("weekdays");
        const qint64 monFri = (Weekdays::monday | Weekdays::friday).rawValue();
        QTest::newRow("Mon, Fri; Sunday first")
            << QByteArray("en_US.UTF-8") << monFri << QStringList{"1", "5"} << QList<int>{2, 6};
        QTest::newRow("Mon, Fri; Monday first")
            << QByteArray("de_DE.UTF-8") << monFri << QStringList{"1", "5"} << QList<int>{2, 6};
        QTest::newRow("Sunday") << QByteArray("en_US.UTF-8") << qint64(1) << QStringList{"0"}
                                << QList<int>{1};
        QTest::newRow("Saturday") << QByteArray("en_US.UTF-8") << qint64(64) << QStringList{"6"}
                                  << QList<int>{7};
        QTest::newRow("every day, Monday first")
            << QByteArray("de_DE.UTF-8") << qint64(127)
            << QStringList{"1", "2", "3", "4", "5", "6", "0"} << QList<int>{2, 3, 4, 5, 6, 7, 1};
        // Bit 128 lies above Saturday, so this alarm schedules nothing.
        QTest::newRow("no day bit")
            << QByteArray("en_US.UTF-8") << qint64(128) << QStringList{} << QList<int>{};
    }
    void repeatDaysGiveOneWeeklyRequestEach()
    {
        QFETCH(QByteArray, locale);
        QFETCH(qint64, days);
        QFETCH(QStringList, suffixes);
        QFETCH(QList<int>, weekdays);
        // LC_ALL is set before the alarm is made, because the week start is read when requests are
        // built; init resets it for the next test.
        qputenv("LC_ALL", locale);
        const auto alarm = armedAlarm(7, 30, Weekdays(days));
        const auto pending = m_center->pendingRequests();
        QCOMPARE(pending.size(), suffixes.size());
        // Pending order is checked along with content, so every request's identifier, weekday and
        // repeats flag must line up with its row position.
        for (qsizetype i = 0; i < suffixes.size(); ++i) {
            QCOMPARE(pending[i].identifier, alarm->id() + suffixes[i]);
            QCOMPARE(pending[i].trigger.dateComponents(), (DateComponents{7, 30, 2, weekdays[i]}));
            QVERIFY(pending[i].trigger.repeats());
        }
    }

    // The alarm lists nine identifiers: the id alone, the id plus each day digit 0 to 6, and the
    // id plus "snooze". A stored upper-case UUID is kept exactly as written.
    void everyIdentifierBeginsWithTheId()
    {
        const QString id = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A");
        const AlarmWidget alarm(Components{{"id", id}});
        QStringList expected{id};
        for (const char* suffix : {"0", "1", "2", "3", "4", "5", "6", "snooze"})
            expected.append(id + QLatin1StringView(suffix));
        QCOMPARE(alarm.requestIdentifiers(), expected);
    }

    // The alarm's next ring, from its requests, against systemd. In a daylight-saving gap the
    // alarm rings when the clock passes its time (02:30 on a night that jumps from 02:00 to
    // 03:00 rings at 03:30), where systemd skips the day: a wake-up alarm must not stay silent.
    void nextFireDateMatchesSystemd_data()
    {
        // The columns are the zone, the base moment, the alarm's time and days, and the hour
        // passed to systemd.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("base");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<qint64>("days");
        // The hour that systemd is asked for instead, in a gap.
        QTest::addColumn<int>("oracleHour");
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        const qint64 monFri = (Weekdays::monday | Weekdays::friday).rawValue();
        // In January Oslo is UTC+1, so a 05:00Z base is 06:00 local and 07:30 is still to come
        // that day; from 09:00Z it comes the next day.
        QTest::newRow("once, later today")
            << QByteArray("Europe/Oslo") << utc(2024, 1, 1, 5, 0) << 7 << 30 << qint64(0) << 7;
        QTest::newRow("once, tomorrow")
            << QByteArray("Europe/Oslo") << utc(2024, 1, 1, 9, 0) << 7 << 30 << qint64(0) << 7;
        QTest::newRow("Mon, Fri from Tuesday")
            << QByteArray("America/New_York") << utc(2024, 1, 2, 15, 0) << 7 << 30 << monFri << 7;
        // Kathmandu's offset is not a whole hour, so local minutes do not line up with UTC
        // minutes.
        QTest::newRow("Saturday late from Saturday")
            << QByteArray("Asia/Kathmandu") << utc(2024, 1, 6, 10, 0) << 23 << 55 << qint64(64)
            << 23;
        QTest::newRow("midnight, southern summer")
            << QByteArray("Australia/Sydney") << utc(2024, 1, 3, 20, 0) << 0 << 0 << qint64(0) << 0;
        QTest::newRow("weekly across spring forward")
            << QByteArray("Europe/Oslo") << utc(2024, 3, 29, 12, 0) << 7 << 30
            << Weekdays::monday.rawValue() << 7;
        QTest::newRow("once across fall back")
            << QByteArray("America/New_York") << utc(2024, 11, 2, 12, 0) << 8 << 0 << qint64(0)
            << 8;
        QTest::newRow("ambiguous hour, first one")
            << QByteArray("America/New_York") << utc(2024, 11, 2, 12, 0) << 1 << 30 << qint64(0)
            << 1;
        // 30 March 12:00Z is before Oslo's spring-forward night, so the next 02:30 falls in the
        // missing hour; systemd is asked for 03:30 instead, where the alarm is expected to ring.
        QTest::newRow("in the gap, once")
            << QByteArray("Europe/Oslo") << utc(2024, 3, 30, 12, 0) << 2 << 30 << qint64(0) << 3;
        QTest::newRow("in the gap, Sunday") << QByteArray("Europe/Oslo") << utc(2024, 3, 30, 12, 0)
                                            << 2 << 30 << Weekdays::sunday.rawValue() << 3;
    }
    // Arms the alarm in the row's zone at the row's base moment and compares its next pending
    // request's fire date in UTC with systemd's next elapse for the same days. Only the hour may
    // differ, in gap rows.
    void nextFireDateMatchesSystemd()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, base);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(qint64, days);
        QFETCH(int, oracleHour);
        // The zone is set before the alarm is made, so its requests are computed in that zone.
        setZone(zone);
        m_clock.setNow(base);
        const auto alarm = armedAlarm(hour, minute, Weekdays(days));
        const auto request = alarm->nextPendingRequest();
        QVERIFY(request);
        const QDateTime expected =
            Tirvelle::Test::systemdNextElapse(zone, base, systemdEvent(oracleHour, minute, days));
        // An invalid oracle answer means systemd gave no date, so the row fails here rather than
        // comparing two invalid dates.
        QVERIFY(expected.isValid());
        QCOMPARE(request->nextTriggerDate()->toUTC(), expected);
    }

    void deletingWithdrawsEveryRequest()
    {
        // Monday and Friday give two weekly requests, and the second alarm is made so the check
        // can show that only the deleted alarm's requests are withdrawn.
        const auto alarm = armedAlarm(7, 30, Weekdays::monday | Weekdays::friday);
        QVERIFY(!m_center->pendingRequests().isEmpty());
        const auto other = armedAlarm(8, 0);
        alarm->setDeleted(true);
        QCOMPARE(pendingIdentifiers(), QStringList{other->id()});
    }

    // An alarm that is on but has no pending request switches itself off exactly one second after
    // it is made: still on at 999 ms, off at 1000 ms.
    void anActiveAlarmWithoutRequestsSwitchesOffAfterASecond()
    {
        AlarmWidget fresh(false);
        AlarmWidget preview(true);
        const auto armed = armedAlarm(7, 30);
        m_clock.advance(999ms);
        QVERIFY(fresh.isActive());
        m_clock.advance(1ms);
        QVERIFY(!fresh.isActive());
        // An alarm constructed with true stays off.
        QVERIFY(!preview.isActive());
        // An alarm with a pending request stays on after the same second.
        QVERIFY(armed->isActive());

        // Notifications refused: nothing is scheduled, and the model made next (the next
        // launch) switches the alarm off.
        m_center->authorization = false;
        const auto refused = armedAlarm(6, 0);
        QCOMPARE(pendingIdentifiers(), QStringList{armed->id()});
        // Built from the refused alarm's components, the rebuilt alarm starts on and switches off
        // a second later, because it has no request.
        const AlarmWidget relaunched(refused->components());
        QVERIFY(relaunched.isActive());
        m_clock.advance(1s);
        QVERIFY(!relaunched.isActive());
    }

    // Snooze.

    void snoozeIsNineMinutesAfterTheAlarmsTime_data()
    {
        // A snooze is nine minutes after the alarm's own trigger. Minutes carry into the hour and
        // past midnight into the next weekday, and weekday 7 (Saturday) wraps to 1 (Sunday); 23:50
        // plus nine minutes is 23:59 and stays on the same day. A one-shot stays without a
        // weekday.
        QTest::addColumn<DateComponents>("alarm");
        QTest::addColumn<DateComponents>("snooze");
        QTest::newRow("07:30") << DateComponents{7, 30, 2, std::nullopt}
                               << DateComponents{7, 39, 2, std::nullopt};
        QTest::newRow("twice") << DateComponents{7, 39, 2, std::nullopt}
                               << DateComponents{7, 48, 2, std::nullopt};
        QTest::newRow("10:55 carries")
            << DateComponents{10, 55, 2, 3} << DateComponents{11, 4, 2, 3};
        QTest::newRow("23:50 stays")
            << DateComponents{23, 50, 2, 7} << DateComponents{23, 59, 2, 7};
        QTest::newRow("23:51 Tuesday")
            << DateComponents{23, 51, 2, 3} << DateComponents{0, 0, 2, 4};
        QTest::newRow("23:55 Saturday")
            << DateComponents{23, 55, 2, 7} << DateComponents{0, 4, 2, 1};
        QTest::newRow("23:55 once")
            << DateComponents{23, 55, 2, std::nullopt} << DateComponents{0, 4, 2, std::nullopt};
    }
    void snoozeIsNineMinutesAfterTheAlarmsTime()
    {
        QFETCH(DateComponents, alarm);
        QTEST(AlarmWidget::snoozeComponents(alarm), "snooze");
    }

    // Saturday 6 January 2024: the alarm at 23:55 rings, is snoozed, and the snooze comes
    // Sunday 00:04:02, nine minutes after the alarm's own trigger (systemd agrees).
    void snoozeAtFiveToMidnightOnSaturday()
    {
        // 23:54 plus 62 s is 23:55:02, the trigger, so the alarm rings; 30 s later it is snoozed.
        // The snooze request then reads Sunday (weekday 1) 00:04:02.
        setZone("Europe/Oslo");
        m_clock.setNow(local(2024, 1, 6, 23, 54));
        const auto alarm = armedAlarm(23, 55, Weekdays::saturday);
        alarm->viewShown();
        m_clock.advance(62s);
        QVERIFY(alarm->isRinging());
        m_clock.advance(30s);
        alarm->snoozeRinging();
        QVERIFY(!alarm->isRinging());
        const auto pending = m_center->pendingRequests();
        const auto snooze = std::find_if(pending.cbegin(), pending.cend(), [&](const auto& r) {
            return r.identifier == alarm->id() + "snooze";
        });
        QVERIFY(snooze != pending.cend());
        QCOMPARE(snooze->trigger.dateComponents(), (DateComponents{0, 4, 2, 1}));
        QVERIFY(!snooze->trigger.repeats());
        const QDateTime expected = Tirvelle::Test::systemdNextElapse(
            "Europe/Oslo", m_clock.now(), QStringLiteral("Sun *-*-* 00:04:02"));
        QCOMPARE(snooze->nextTriggerDate()->toUTC(), expected);
        // The snooze moment is counted from the alarm's trigger at 23:55:02, not from when snooze
        // was pressed at 23:55:32.
        QCOMPARE(expected, local(2024, 1, 6, 23, 55, 2).addSecs(9 * 60));
        // The planned date is given at the minute, without the trigger's two seconds.
        QCOMPARE(planned(*alarm), local(2024, 1, 7, 0, 4));
        // The weekday's own request stays for next Saturday: a quit now loses nothing.
        QVERIFY(pendingIdentifiers().contains(alarm->id() + "6"));
        alarm->viewHidden();
    }

    // Ringing.

    void aOneShotAlarmRingsInItsMinuteAndStopSwitchesItOff()
    {
        // 07:29 plus 58 s is still silent; the alarm rings at 07:30:00, when its minute begins,
        // two seconds before its notification is due.
        m_clock.setNow(local(2024, 1, 1, 7, 29));
        const auto alarm = armedAlarm(7, 30);
        alarm->setSoundName(QStringLiteral("Pulse"));
        // The sound edit queues a scheduling pass; running it here lets the alarm settle before
        // the view is shown.
        QCoreApplication::processEvents(); // the edit's scheduling pass
        alarm->viewShown();
        QCOMPARE(planned(*alarm), local(2024, 1, 1, 7, 30));
        QSignalSpy ringing(alarm.get(), &AlarmWidget::isRingingChanged);
        m_clock.advance(58s);
        QVERIFY(!alarm->isRinging());
        m_clock.advance(2s);
        QVERIFY(alarm->isRinging());
        // Withdrawn before the notification, due at 07:30:02, could be shown.
        QVERIFY(!pendingIdentifiers().contains(alarm->id()));
        // The chosen sound is looped once.
        QCOMPARE(m_sounds.loops, QStringList{"Pulse"});
        m_clock.advance(10s);
        // The ringing state changes only once across the ten seconds after it starts, so it does
        // not restart within its minute.
        QCOMPARE(ringing.size(), 1);

        // Stopping a one-shot silences the sound it looped, switches the alarm off and leaves
        // nothing pending.
        alarm->stopRinging();
        QVERIFY(!alarm->isRinging());
        QCOMPARE(m_sounds.stops, QStringList{"Pulse"});
        QVERIFY(!alarm->isActive());
        QVERIFY(pendingIdentifiers().isEmpty());
        alarm->viewHidden();
    }

    void aRepeatingAlarmStaysOnAndPlansItsNextDay()
    {
        // Monday at 07:29; after ringing and a stop, the Monday-and-Wednesday alarm stays on, is
        // planned for Wednesday 3 January 07:30, and keeps both weekly requests, with suffix 1 for
        // Monday and 3 for Wednesday.
        m_clock.setNow(local(2024, 1, 1, 7, 29)); // Monday
        const auto alarm = armedAlarm(7, 30, Weekdays::monday | Weekdays::wednesday);
        alarm->viewShown();
        m_clock.advance(62s);
        QVERIFY(alarm->isRinging());
        m_clock.advance(10s);
        alarm->stopRinging();
        QVERIFY(alarm->isActive());
        QVERIFY(!alarm->isRinging());
        QCOMPARE(planned(*alarm), local(2024, 1, 3, 7, 30));
        QCOMPARE(pendingIdentifiers(), QStringList({alarm->id() + "1", alarm->id() + "3"}));
        alarm->viewHidden();
    }

    // Rung at 07:30 and snoozed five minutes later, the alarm is planned for 07:39, nine minutes
    // after its time and not after the press. Four more minutes bring it to 07:39, it rings again,
    // and the second snooze gives 07:48.
    void snoozingTwiceAddsNineMinutesEachTime()
    {
        m_clock.setNow(local(2024, 1, 1, 7, 29));
        const auto alarm = armedAlarm(7, 30);
        alarm->viewShown();
        m_clock.advance(62s);
        QVERIFY(alarm->isRinging());
        m_clock.advance(5min);
        alarm->snoozeRinging();
        QCOMPARE(m_sounds.stops.size(), 1);
        QVERIFY(alarm->isActive());
        QCOMPARE(planned(*alarm), local(2024, 1, 1, 7, 39));
        m_clock.advance(4min);
        QVERIFY(alarm->isRinging());
        alarm->snoozeRinging();
        QCOMPARE(planned(*alarm), local(2024, 1, 1, 7, 48));
        // Only the snooze request remains: the one-shot's own request was withdrawn when it rang.
        QCOMPARE(pendingIdentifiers(), QStringList{alarm->id() + "snooze"});
        alarm->viewHidden();
    }

    // Without viewShown the alarm does not ring, even five minutes past its time.
    void withoutAShownViewNothingRings()
    {
        m_clock.setNow(local(2024, 1, 1, 7, 29));
        const auto alarm = armedAlarm(7, 30);
        m_clock.advance(5min);
        QVERIFY(!alarm->isRinging());
    }

    // Answers to delivered notifications.

    void answersStopOrSnooze_data()
    {
        // A click arrives as the "default" action and acts like Stop. An answer addressed to
        // another alarm leaves this alarm on and unsnoozed.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("ownId");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("snoozed");
        QTest::newRow("Stop") << "Stop" << true << false << false;
        QTest::newRow("click") << "default" << true << false << false;
        QTest::newRow("Snooze") << "Snooze" << true << true << true;
        QTest::newRow("another alarm's") << "Stop" << false << true << false;
    }
    void answersStopOrSnooze()
    {
        QFETCH(QString, action);
        QFETCH(bool, ownId);
        const auto alarm = armedAlarm(7, 30);
        const auto other = armedAlarm(8, 30);
        // The answer is addressed either to this alarm or to the other alarm, at the current clock
        // time.
        m_center->respond(ownId ? alarm->id() : other->id(), action, m_clock.now());
        QTEST(alarm->isActive(), "active");
        QTEST(pendingIdentifiers().contains(alarm->id() + "snooze"), "snoozed");
        if (action == u"Snooze") {
            // The snooze request is added last, at 07:39:02, nine minutes after the 07:30 trigger,
            // and it reuses the content of the alarm's first request.
            const auto snooze = m_center->pendingRequests().last();
            QCOMPARE(snooze.trigger.dateComponents(), (DateComponents{7, 39, 2, std::nullopt}));
            QCOMPARE(snooze.content, m_center->added.first().content);
        }
    }

    // The stream hands its latest answer to every new subscriber: an old "Stop" must not
    // switch off an alarm the user armed again, an old "Snooze" must not snooze again.
    void aReplayedAnswerDoesNothing()
    {
        // A Stop turns the alarm off; it is then switched on again by hand.
        const auto alarm = armedAlarm(7, 30);
        m_center->respond(alarm->id(), QStringLiteral("Stop"), m_clock.now());
        QVERIFY(!alarm->isActive());
        alarm->setActive(true);

        // The same alarm made again (a reload): the stream replays the answer.
        const AlarmWidget reloaded(alarm->components());
        QVERIFY(reloaded.isActive());
        QVERIFY(alarm->isActive());
        QCOMPARE(pendingIdentifiers(), QStringList{alarm->id()});

        // A new answer of the same kind still works.
        m_clock.advance(1min);
        m_center->respond(alarm->id(), QStringLiteral("Stop"), m_clock.now());
        QVERIFY(!alarm->isActive());
    }

    void anAnswerGivenBeforeTheAlarmIsMadeIsHandledOnce()
    {
        // The armed alarm is discarded at once. The Snooze answer then arrives before any alarm
        // with that id exists, and the log of added requests is cleared so only later additions
        // count.
        const auto stored = armedAlarm(7, 30)->components();
        m_center->respond(stored.value("id").toString(), QStringLiteral("Snooze"), m_clock.now());
        m_center->added.clear();
        const AlarmWidget alarm(stored);
        // The first alarm made from the stored form handles the waiting Snooze and adds one snooze
        // request; a second alarm with the same id adds none.
        QCOMPARE(m_center->added.size(), 1);
        QCOMPARE(m_center->added.first().identifier, alarm.id() + "snooze");
        const AlarmWidget again(stored);
        QCOMPARE(m_center->added.size(), 1);
    }

    // An empty identity would begin every identifier: the alarm would plan others' requests and
    // take every answer. It gets a fresh one, and what was scheduled under "" goes.
    void anEmptyIdentityMatchesNothing()
    {
        // The other alarm proves the empty-id alarm claims neither its requests nor its answers.
        const auto other = armedAlarm(8, 30);
        // A weekly request left under the empty identity by an older run.
        QVERIFY(m_center
                    ->add({QStringLiteral("1"),
                           {},
                           NotificationTrigger::calendar(DateComponents{6, 0, 2, 2}, true)})
                    .has_value());
        AlarmWidget empty(
            Components{{"id", ""}, {"time", double(local(2024, 1, 1, 7, 0).toSecsSinceEpoch())}});
        QVERIFY(!empty.id().isEmpty());
        QVERIFY(!empty.owns(other->id()));
        // The leftover request under the empty identity is withdrawn during construction.
        QVERIFY(!pendingIdentifiers().contains(QStringLiteral("1")));
        // Scheduled again under its new identity, which is stored with it.
        QSignalSpy changed(&empty, &BaseWidget::changed);
        // The new identity's scheduling pass is queued, so events are processed before checking
        // that a request exists under it and that the changed signal fired to store it.
        QCoreApplication::processEvents();
        QCOMPARE(pendingIdentifiers(), QStringList({other->id(), empty.id()}));
        QVERIFY(changed.size() >= 1);
        QCOMPARE(empty.components().value("id").toString(), empty.id());
        QCOMPARE(empty.nextPendingRequest()->identifier, empty.id());

        // Another alarm's answer is not its own.
        m_center->respond(other->id(), QStringLiteral("Stop"), m_clock.now());
        // Another alarm's Stop switches only that alarm off. One second later the empty-id alarm
        // is still on, because it has a request of its own.
        QVERIFY(empty.isActive());
        QVERIFY(!other->isActive());
        m_clock.advance(1s);
        QVERIFY(empty.isActive());
    }

    // A stored id that begins another alarm's: the other's requests and answers are not its own
    // (it was switched on by them, rang at the other's time and moved its weekly date twice).
    void anIdentityThatBeginsAnothersOwnsNoneOfItsRequests()
    {
        // "BBBBBBBB" is a prefix of the longer id, so the longer alarm's identifiers all begin
        // with the shorter alarm's id. The longer alarm is for Monday 07:30, the shorter alarm for
        // 18:00 and off.
        m_clock.setNow(local(2024, 1, 1, 7, 29, 30)); // Monday
        AlarmWidget longer(Components{{"id", "BBBBBBBB-0000-0000-0000-00000000000B"},
                                      {"time", double(local(2024, 1, 1, 7, 30).toSecsSinceEpoch())},
                                      {"isActive", false},
                                      {"repeatWeekdays", qint64(Weekdays::monday.rawValue())}});
        longer.setActive(true);
        AlarmWidget shorter(
            Components{{"id", "BBBBBBBB"},
                       {"time", double(local(2024, 1, 1, 18, 0).toSecsSinceEpoch())},
                       {"isActive", false}});
        // A second later the longer alarm stays on, because it owns requests, while the shorter
        // alarm stays off even though those requests begin with its id.
        m_clock.advance(1s);
        QVERIFY(longer.isActive());
        QVERIFY(!shorter.isActive());
        for (const QString& identifier : longer.requestIdentifiers())
            QVERIFY2(!shorter.owns(identifier), qPrintable(identifier));
        // "BBBBBBBB1" is the shorter id plus a Monday suffix, yet the shorter alarm must not own
        // it.
        QVERIFY(!shorter.owns(QStringLiteral("BBBBBBBB1")));
        QVERIFY(!shorter.nextPendingRequest());

        // Only the longer one rings, once; its next date is a week on.
        longer.viewShown();
        shorter.viewShown();
        // From 07:29:31, 30 s later is 07:30:01, inside the longer alarm's minute; only it rings,
        // and exactly one sound is looped.
        m_clock.advance(30s);
        QVERIFY(longer.isRinging());
        QVERIFY(!shorter.isRinging());
        QCOMPARE(m_sounds.loops.size(), 1);

        // Its answer is not the shorter one's.
        shorter.setActive(true);
        // The Stop is addressed to the longer alarm's Monday request, id plus "1". The shorter
        // alarm, now switched on, must ignore it.
        m_center->respond(longer.id() + u'1', QStringLiteral("Stop"), m_clock.now());
        QVERIFY(shorter.isActive());
        QVERIFY(!longer.isRinging());
        longer.viewHidden();
        shorter.viewHidden();
    }

    // Stored ids from an older run that are no UUIDs, where one is another's plus a digit or
    // "snooze": each gets a fresh UUID and takes its own pending requests along, whichever is
    // made first, and no request is then anyone else's.
    void storedIdsThatAreNoUuidsTakeOnlyTheirOwnRequests_data()
    {
        // An alarm: id, hour, minute, repeat days. A request: identifier, hour, minute, weekday
        // (0: none), repeats, and the index of the alarm that scheduled it with its suffix.
        QTest::addColumn<QVariantList>("alarms");
        // Each alarm entry lists id, hour, minute and raw days; each request entry lists
        // identifier, hour, minute, weekday (0 for none), repeats, owner index and the suffix it
        // should keep.
        QTest::addColumn<QVariantList>("requests");
        const auto alarm = [](const char* id, int hour, int minute, Weekdays days) {
            return QVariant(QVariantList{QString::fromUtf8(id), hour, minute, days.rawValue()});
        };
        const auto request = [](const char* identifier, int hour, int minute, int weekday,
                                bool repeats, int owner, const char* suffix) {
            return QVariant(QVariantList{QString::fromUtf8(identifier), hour, minute, weekday,
                                         repeats, owner, QString::fromUtf8(suffix)});
        };
        // In each case one stored id is another's id plus a digit or "snooze", so its requests
        // could be mistaken for the shorter alarm's.
        const QList<std::pair<const char*, std::pair<QVariantList, QVariantList>>> cases{
            {"X and X1's one-off",
             {{alarm("X", 7, 0, Weekdays::never), alarm("X1", 18, 0, Weekdays::never)},
              {request("X", 7, 0, 0, false, 0, ""), request("X1", 18, 0, 0, false, 1, "")}}},
            {"X's Monday and X1's Sunday",
             {{alarm("X", 7, 30, Weekdays::monday), alarm("X1", 18, 0, Weekdays::sunday)},
              {request("X1", 7, 30, 2, true, 0, "1"), request("X10", 18, 0, 1, true, 1, "0")}}},
            {"Ysnooze's one-off beside Y",
             {{alarm("Y", 6, 0, Weekdays::never), alarm("Ysnooze", 20, 0, Weekdays::never)},
              {request("Y", 6, 0, 0, false, 0, ""), request("Ysnooze", 20, 0, 0, false, 1, "")}}},
            {"Y's second snooze beside Ysnooze",
             {{alarm("Y", 6, 0, Weekdays::never), alarm("Ysnooze", 20, 0, Weekdays::never)},
              {request("Ysnooze", 6, 18, 0, false, 0, "snooze")}}},
        };
        // Every case becomes two rows, the second with the alarms made in reverse, so the result
        // cannot depend on which alarm claims requests first.
        for (const auto& [name, row] : cases) {
            QTest::newRow(name) << row.first << row.second;
            QVariantList reversed = row.first;
            std::ranges::reverse(reversed);
            QVariantList requests;
            for (QVariant entry : row.second) {
                QVariantList fields = entry.toList();
                // Reversing the alarm list mirrors the owner indexes; with two alarms, owner 0
                // becomes 1 and owner 1 becomes 0.
                fields[5] = int(reversed.size()) - 1 - fields[5].toInt();
                requests.append(QVariant(fields));
            }
            QTest::newRow(
                qPrintable(QString::fromUtf8(name) + QStringLiteral(" (made the other way round)")))
                << reversed << requests;
        }
    }
    // Seeds the pending requests, makes the alarms from stored ids that are not UUIDs, and
    // processes queued events. It then checks that each alarm has a usable, stored UUID, and that
    // each request survives once, under its owner's new id plus its suffix, with its hour and
    // minute kept.
    void storedIdsThatAreNoUuidsTakeOnlyTheirOwnRequests()
    {
        QFETCH(QVariantList, alarms);
        QFETCH(QVariantList, requests);
        for (const QVariant& entry : requests) {
            const QVariantList fields = entry.toList();
            const int weekday = fields[3].toInt();
            const DateComponents when{fields[1].toInt(), fields[2].toInt(), 2,
                                      weekday ? std::optional<int>(weekday) : std::nullopt};
            QVERIFY(m_center
                        ->add({fields[0].toString(),
                               {},
                               NotificationTrigger::calendar(when, fields[4].toBool())})
                        .has_value());
        }
        std::vector<std::unique_ptr<AlarmWidget>> made;
        for (const QVariant& entry : alarms) {
            const QVariantList fields = entry.toList();
            made.push_back(std::make_unique<AlarmWidget>(
                Components{{"id", fields[0]},
                           {"time", double(local(2024, 1, 1, fields[1].toInt(), fields[2].toInt())
                                               .toSecsSinceEpoch())},
                           {"repeatWeekdays", fields[3]}}));
        }
        // The renaming and rescheduling passes are queued, so they run here before anything is
        // checked.
        QCoreApplication::processEvents();
        for (const auto& alarm : made) {
            QVERIFY2(isUsable(alarm->id()), qPrintable(alarm->id()));
            QCOMPARE(alarm->components().value("id").toString(), alarm->id());
        }
        // Every request kept its trigger, under its own alarm's new identity only.
        const QList<NotificationRequest> pending = m_center->pendingRequests();
        // Equal counts show that no request was lost or doubled while being moved.
        QCOMPARE(pending.size(), requests.size());
        for (const QVariant& entry : requests) {
            const QVariantList fields = entry.toList();
            const AlarmWidget& owner = *made[fields[5].toInt()];
            const QString identifier = owner.id() + fields[6].toString();
            const auto moved =
                std::ranges::find(pending, identifier, &NotificationRequest::identifier);
            QVERIFY2(moved != pending.end(), qPrintable(fields[0].toString()));
            QCOMPARE(moved->trigger.dateComponents().hour, fields[1].toInt());
            QCOMPARE(moved->trigger.dateComponents().minute, fields[2].toInt());
            // Exactly one alarm, the owner, owns each moved identifier.
            for (const auto& alarm : made)
                QCOMPARE(alarm->owns(identifier), alarm.get() == &owner);
        }
    }

    // The schedule is written the moment the switch turns on, the switch with the next save of
    // the widget list: an app killed between the two left an alarm that rang while shown off.
    void aStoredOffAlarmWithPendingRequestsShowsOn()
    {
        // Stores an alarm as off while its Monday request is still pending. After a second the
        // restarted alarm turns itself on, emits changed and stores isActive true, and the pending
        // requests stay the same.
        const auto alarm = armedAlarm(7, 30, Weekdays::monday);
        Components stored = alarm->components();
        stored.insert("isActive", false); // the save that did not happen
        const QStringList scheduled = pendingIdentifiers();
        const AlarmWidget restarted(stored);
        QVERIFY(!restarted.isActive());
        QSignalSpy changed(&restarted, &BaseWidget::changed);
        m_clock.advance(1s);
        QVERIFY(restarted.isActive());
        QVERIFY(changed.size() >= 1);
        QCOMPARE(restarted.components().value("isActive").toBool(), true);
        QCOMPARE(pendingIdentifiers(), scheduled);

        // Switched off and killed before the save: no requests, so it shows off.
        alarm->setActive(false);
        stored.insert("isActive", true);
        const AlarmWidget again(stored);
        m_clock.advance(1s);
        QVERIFY(!again.isActive());
    }

    // Stop or snooze within the 2 s between the start of the alarm's minute (where it rings)
    // and its notification's fire date: the occurrence rung must not ring again, and the weekly
    // request moves on by one week, not two.
    void stopOrSnoozeWithinTheFirstTwoSecondsRingsOnce_data()
    {
        // The rows cover stop and snooze, each with the fake centre and with SchedulingCenter; the
        // scheduler rows also check where the weekly fire date moved.
        QTest::addColumn<bool>("snooze");
        QTest::addColumn<bool>("scheduler");
        QTest::addColumn<QDateTime>("next");
        const QDateTime wednesday = local(2024, 1, 3, 7, 30);
        const QDateTime snoozed = local(2024, 1, 1, 7, 39);
        QTest::newRow("stop") << false << false << wednesday;
        QTest::newRow("snooze") << true << false << snoozed;
        QTest::newRow("stop, scheduler") << false << true << wednesday;
        QTest::newRow("snooze, scheduler") << true << true << snoozed;
    }
    // Rings at 07:30:00 on Monday and is stopped or snoozed half a second later, before the
    // 07:30:02 notification. Ten seconds on it has not rung again. A stop plans Wednesday and a
    // snooze plans 07:39, and with the scheduler, Monday's request fires on 8 January, one week
    // on.
    void stopOrSnoozeWithinTheFirstTwoSecondsRingsOnce()
    {
        QFETCH(bool, snooze);
        QFETCH(bool, scheduler);
        std::unique_ptr<SchedulingCenter> scheduling;
        if (scheduler) {
            scheduling = std::make_unique<SchedulingCenter>(m_clock);
            // The shared context is pointed at the scheduling centre for this row; it is set back
            // at the end of the slot.
            WidgetsContext::shared().setNotificationCenter(scheduling.get());
        }
        m_clock.setNow(local(2024, 1, 1, 7, 29, 30)); // Monday
        const auto alarm = armedAlarm(7, 30, Weekdays::monday | Weekdays::wednesday);
        alarm->viewShown();
        m_clock.advance(30s);
        QVERIFY(alarm->isRinging());
        m_clock.advance(500ms);
        if (snooze)
            alarm->snoozeRinging();
        else
            alarm->stopRinging();
        m_clock.advance(10s);
        QVERIFY(!alarm->isRinging());
        QCOMPARE(m_sounds.loops.size(), 1);
        QTEST(planned(*alarm), "next");
        if (scheduling) {
            QCOMPARE(scheduling->scheduler.fireDate(alarm->id() + "1").value_or(QDateTime()),
                     local(2024, 1, 8, 7, 30, 2));
        }
        alarm->viewHidden();
        WidgetsContext::shared().setNotificationCenter(m_center.get());
    }

    // The night the clocks go back: a time the clock shows twice comes once, at its first
    // showing, whatever was asked before; against zoneinfo.
    void wallTimesTheClocksShowTwiceMatchZoneinfo()
    {
        // Each night gives the zone, the UTC moment the clocks go back, the one-based weekday of
        // the repeated hour's local day, and wall times around that hour.
        struct Night
        {
            QByteArray zone;
            QDateTime change; // the moment the clocks go back
            int weekday;      // of the repeated hour's local day
            QList<QPair<int, int>> times;
        };
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        const QList<Night> nights{
            {"America/New_York",
             utc(2024, 11, 3, 6, 0),
             1,
             {{0, 59}, {1, 0}, {1, 30}, {1, 59}, {2, 0}}},
            {"Europe/Oslo",
             utc(2024, 10, 27, 1, 0),
             1,
             {{1, 59}, {2, 0}, {2, 30}, {2, 59}, {3, 0}}},
            {"Australia/Sydney",
             utc(2024, 4, 6, 16, 0),
             1,
             {{1, 59}, {2, 0}, {2, 30}, {2, 59}, {3, 0}}},
            {"Australia/Lord_Howe",
             utc(2024, 4, 6, 15, 0),
             1,
             {{1, 29}, {1, 30}, {1, 45}, {1, 59}, {2, 0}}},
            {"America/Santiago",
             utc(2024, 4, 7, 3, 0),
             7,
             {{22, 59}, {23, 0}, {23, 30}, {23, 59}, {0, 0}}},
        };
        // Base moments run from twelve hours before the change to three hours after it, including
        // the seconds just before and after it.
        const QList<qint64> bases{-12 * 3600, -90 * 60, -30 * 60, -1,      0,
                                  1,          30 * 60,  59 * 60,  61 * 60, 3 * 3600};
        struct Case
        {
            QByteArray zone;
            QDateTime base;
            DateComponents components;
        };
        QList<Case> cases;
        QJsonArray questions;
        for (const Night& night : nights) {
            for (const qint64 base : bases) {
                for (const auto& [hour, minute] : night.times) {
                    // Every time is asked both as a one-shot and for the repeated day's weekday,
                    // so 5 nights times 10 bases times 5 times times 2 gives 500 cases.
                    for (const std::optional<int> weekday :
                         {std::optional<int>(), std::optional<int>(night.weekday)}) {
                        const Case each{night.zone, night.change.addSecs(base),
                                        DateComponents{hour, minute, 2, weekday}};
                        cases.append(each);
                        QJsonObject question{{"zone", QString::fromLatin1(night.zone)},
                                             {"base", each.base.toSecsSinceEpoch()},
                                             {"hour", hour},
                                             {"minute", minute},
                                             {"second", 2}};
                        // The weekday key is left out of the question for a one-shot.
                        if (weekday)
                            question.insert("weekday", *weekday);
                        questions.append(question);
                    }
                }
            }
        }
        QString error;
        // All questions go to the Python oracle in one batch; its answers come back in the same
        // order, and the count check below relies on that.
        const auto answer = Tirvelle::Test::askPython(
            {Tirvelle::Test::testSourceDir("tests/Brannox/Time/wall_time_oracle.py")},
            QJsonDocument(questions), &error);
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray expected = answer->array();
        QCOMPARE(expected.size(), cases.size());

        // Sets the case's zone and asks for the next date after the base; no date becomes -1, the
        // same value used when the oracle's answer is not an integer.
        const auto ask = [](const Case& each) {
            setZone(each.zone);
            const auto date = each.components.nextDate(each.base);
            return date ? date->toSecsSinceEpoch() : qint64(-1);
        };
        QList<qint64> first(cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            first[i] = ask(cases[i]);
            const qint64 oracle = expected[i].toInteger(-1);
            QVERIFY2(
                first[i] == oracle,
                qPrintable(
                    QStringLiteral("%1 after %2, %3: %4, zoneinfo %5")
                        .arg(
                            QString::fromLatin1(cases[i].zone), cases[i].base.toString(Qt::ISODate),
                            cases[i].components.description(),
                            QDateTime::fromSecsSinceEpoch(first[i], Qt::UTC).toString(Qt::ISODate),
                            QDateTime::fromSecsSinceEpoch(oracle, Qt::UTC).toString(Qt::ISODate))));
        }
        // The same questions in the other order: one answer each, whatever came before.
        for (qsizetype i = cases.size() - 1; i >= 0; --i)
            QCOMPARE(ask(cases[i]), first[i]);
    }

    // Rung at 01:30 EDT and stopped: at 01:30 EST (an hour later, the same wall time) it does
    // not ring again; it is planned for the next night.
    void theRepeatedHourRingsOnce()
    {
        // 05:29Z is 01:29 EDT. The daily 01:30 alarm is planned for 05:30Z, rings 62 s later and
        // is stopped a minute after that. It is then planned for 4 November 06:30Z, which is 01:30
        // EST the next night.
        setZone("America/New_York");
        m_clock.setNow(QDateTime(QDate(2024, 11, 3), QTime(5, 29), Qt::UTC)); // 01:29 EDT
        const auto alarm = armedAlarm(1, 30, Weekdays(127));
        alarm->viewShown();
        QCOMPARE(planned(*alarm), QDateTime(QDate(2024, 11, 3), QTime(5, 30), Qt::UTC));
        m_clock.advance(62s);
        QVERIFY(alarm->isRinging());
        m_clock.advance(60s);
        alarm->stopRinging();
        QCOMPARE(planned(*alarm), QDateTime(QDate(2024, 11, 4), QTime(6, 30), Qt::UTC));
        // 70 minutes on is 06:41Z, 01:41 EST, past the second 01:30 showing, yet the alarm has not
        // rung again and only one sound was ever looped.
        m_clock.advance(70min);
        QVERIFY(!alarm->isRinging());
        QCOMPARE(m_sounds.loops.size(), 1);
        alarm->viewHidden();
    }

    // Texts and sounds.

    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("time24");
        QTest::addColumn<QString>("time12");
        QTest::addColumn<QString>("repeat");
        // The 12-hour form drops the leading zero and leaves AM or PM to amPmText. Day 8 is bit 3,
        // Wednesday; bit 128 alone, above Saturday, reads as "Never".
        QTest::newRow("never") << "en_US" << qint64(0) << "07:05"
                               << "7:05"
                               << "Never";
        QTest::newRow("every day") << "en_US" << qint64(127) << "07:05"
                                   << "7:05"
                                   << "Every day";
        QTest::newRow("one day") << "en_US" << qint64(8) << "07:05"
                                 << "7:05"
                                 << "Wed";
        // The en_US row starts the list on Sunday and adds a comma before "and"; the en_GB row
        // starts on Monday and has no comma before "and".
        QTest::newRow("Sunday first")
            << "en_US" << (Weekdays::monday | Weekdays::friday | Weekdays::sunday).rawValue()
            << "07:05"
            << "7:05"
            << "Sun, Mon, and Fri";
        QTest::newRow("Monday first")
            << "en_GB" << (Weekdays::monday | Weekdays::friday | Weekdays::sunday).rawValue()
            << "07:05"
            << "7:05"
            << "Mon, Fri and Sun";
        QTest::newRow("bits above Saturday") << "en_US" << qint64(128) << "07:05"
                                             << "7:05"
                                             << "Never";
    }
    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, days);
        // The times are built in UTC, which init sets, so 07:05 formats as 07:05 and 19:05 reads
        // PM.
        const QDateTime time = local(2024, 1, 1, 7, 5);
        QTEST(AlarmTexts::timeText(time, true), "time24");
        QTEST(AlarmTexts::timeText(time, false), "time12");
        QCOMPARE(AlarmTexts::amPmText(time), QStringLiteral("AM"));
        QCOMPARE(AlarmTexts::amPmText(local(2024, 1, 1, 19, 5)), QStringLiteral("PM"));
        // Only the repeat text uses the row's locale, through its WeekCalendar; the time texts use
        // the default en_US from init.
        QTEST(AlarmTexts::repeatText(Weekdays(days), WeekCalendar(locale)), "repeat");
    }

    // Only names ending in lower-case ".aiff" count: "c.AIFF", "d.mp3" and "e.aiff.wav" are left
    // out, while the directory "f.aiff" is kept. Names are sorted by code point, so "A" comes
    // before "b", and a missing folder gives an empty list.
    void soundListIsTheAiffNamesByCodePoint()
    {
        QTemporaryDir folder;
        for (const char* name : {"b.aiff", "A.aiff", "c.AIFF", "d.mp3", "e.aiff.wav"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("f.aiff")));
        QCOMPARE(AlarmSounds::namesIn(folder.path()), QStringList({"A", "b", "f"}));
        QCOMPARE(AlarmSounds::namesIn(folder.filePath(QStringLiteral("missing"))), QStringList());
        // Ours: the default among them, every one known to the sound player's table.
        QCOMPARE(AlarmSounds::names(),
                 QStringList({"Alert", "Beacon", "Chirp", "Klaxon", "Pulse", "Sunrise"}));
    }
};

// Expands to the program's main function for this test class; the moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
TIRVELLE_TEST_MAIN(TestAlarmWidget)
#include "tst_AlarmWidget.moc"
