/*
 * Tests NotificationScheduler and NotificationTrigger. It checks calendar next dates against
 * systemd's own calendar arithmetic in several zones, refused triggers, ordering and replacement
 * of pending requests, firing and repeating, persistence in a UserDefaults store across scheduler
 * instances, skipping, and JSON round trips. Most tests use a ManualClock, so time moves only
 * through jump or setNow, and the test calls fireDueRequests itself. One test uses the real clock
 * and lets the scheduler's own timer fire. The zone is changed through TZ, and cleanup puts UTC
 * back after every test.
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Platform/NotificationScheduler.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/SystemdCalendar.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <ctime>

using namespace Brannox;
using namespace Tirvelle;

Q_DECLARE_METATYPE(Brannox::DateComponents)
Q_DECLARE_METATYPE(Brannox::NotificationTrigger)

namespace {

// Every request has the same content; only the identifier and the trigger vary.
NotificationRequest request(const QString& id, const NotificationTrigger& trigger)
{
    return {id, {"Title", "Body", {}, NotificationSound::defaultSound()}, trigger};
}

// One-shot unless repeats is passed.
NotificationTrigger after(double seconds, bool repeats = false)
{
    return NotificationTrigger::timeInterval(seconds, repeats);
}

// Keeps the list's order, so comparisons check the order of pending() as well as its contents.
QStringList identifiers(const QList<NotificationRequest>& requests)
{
    QStringList result;
    for (const auto& r : requests)
        result.append(r.identifier);
    return result;
}

void setZone(const QByteArray& zone)
{
    // tzset makes the C library re-read TZ. Without it, local-time conversions could keep the
    // previous zone.
    qputenv("TZ", zone);
    tzset();
}

// systemd's own calendar arithmetic: the next elapse after `base` of `event`, in UTC.
QDateTime systemdNext(const QByteArray& zone, const QDateTime& base, const QString& event)
{
    return Tirvelle::Test::systemdNextElapse(zone, base, event);
}

// Builds a systemd calendar expression from components read as hour, minute, second, weekday.
// Weekday 1 is Sun through 7 Sat, following days[weekday - 1]. A unit left unset is "*", except
// below a set unit, where it is "00". For example, {18, -, -, -} gives "*-*-* 18:00:00", {-, 5, -,
// -} gives "*-*-* *:05:00", and {7, 30, 2, 2} gives "Mon *-*-* 07:30:02".
QString systemdEvent(const DateComponents& c)
{
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    auto part = [](std::optional<int> value, bool zero) {
        return value  ? QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0'))
               : zero ? QStringLiteral("00")
                      : QStringLiteral("*");
    };
    QString event = c.weekday ? QString(days[*c.weekday - 1]) + " " : QString();
    event += "*-*-* " + part(c.hour, false) + ":" + part(c.minute, bool(c.hour)) + ":" +
             part(c.second, c.hour || c.minute);
    return event;
}

} // namespace

class NotificationSchedulerTest : public QObject
{
    Q_OBJECT

    // Wall-time jumps only: the tests fire due requests themselves.
    Tirvelle::Test::ManualClock m_clock{QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC)};

    // Handed to each scheduler as its Clock, so every scheduler in a test shares the manual time.
    Brannox::Clock& clock() { return m_clock; }
    QDateTime now() const { return m_clock.now(); }
    void jump(int seconds) { m_clock.setNow(m_clock.now().addSecs(seconds)); }

private Q_SLOTS:
    // Resets the zone even when a calendar row failed, so later tests run in UTC.
    void cleanup() { setZone("UTC"); }

    // Calendar triggers against systemd's calendar arithmetic, in zones with daylight saving
    // on either hemisphere and odd offsets.
    void calendarNextDateMatchesSystemd_data()
    {
        // 5 zones times 3 bases times 8 component sets gives 120 rows.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<DateComponents>("components");
        const QList<QByteArray> zones = {"UTC", "Europe/Oslo", "America/New_York",
                                         "Australia/Sydney", "Asia/Kathmandu"};
        const QList<qint64> bases = {1704099600 /* Mon 1 Jan 2024 09:00 UTC */,
                                     1711846800 /* 31 Mar 2024 01:00 UTC, after Oslo's gap */,
                                     1730595599 /* 2 Nov 2024 00:59:59 UTC */};
        const QList<std::pair<const char*, DateComponents>> components = {
            {"alarm", {7, 30, 2, std::nullopt}},
            {"weekday alarm", {7, 30, 2, 2}},
            {"saturday late", {23, 59, 2, 7}},
            {"hour only", {18, std::nullopt, std::nullopt, std::nullopt}},
            {"minute only", {std::nullopt, 5, std::nullopt, std::nullopt}},
            {"second only", {std::nullopt, std::nullopt, 30, std::nullopt}},
            {"weekday only", {std::nullopt, std::nullopt, std::nullopt, 1}},
            {"midnight", {0, 0, 0, std::nullopt}},
        };
        for (const auto& zone : zones) {
            for (qint64 base : bases) {
                for (const auto& [name, c] : components) {
                    QTest::addRow("%s %lld %s", zone.constData(), base, name) << zone << base << c;
                }
            }
        }
    }
    void calendarNextDateMatchesSystemd()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, base);
        QFETCH(DateComponents, components);
        const QDateTime from = QDateTime::fromSecsSinceEpoch(base, Qt::UTC);
        const QDateTime expected = systemdNext(zone, from, systemdEvent(components));
        QVERIFY2(expected.isValid(), qPrintable(systemdEvent(components)));
        // The trigger is evaluated under the same zone systemd was given. The comparison is made
        // in UTC, which is what systemdNext returns.
        setZone(zone);
        const auto next = NotificationTrigger::calendar(components, true).nextDate(from);
        QVERIFY(next);
        QCOMPARE(next->toUTC(), expected);
    }

    void invalidTriggersAreRefused_data()
    {
        QTest::addColumn<NotificationTrigger>("trigger");
        QTest::addColumn<QString>("error");
        QTest::newRow("zero interval") << after(0) << "Time interval must be greater than 0";
        QTest::newRow("negative") << after(-1) << "Time interval must be greater than 0";
        QTest::newRow("repeating, rounds to 0 ms")
            << after(0.00049, true) << "A repeating time interval must be at least 1 ms";
        QTest::newRow("no components")
            << NotificationTrigger::calendar({}, false) << "Date components do not describe a time";
        QTest::newRow("hour 24") << NotificationTrigger::calendar({24, 0, 0, std::nullopt}, false)
                                 << "Date components do not describe a time";
        // Weekdays run from 1 to 7, so 0 describes no day. Hour 24 is likewise out of range.
        QTest::newRow("weekday 0") << NotificationTrigger::calendar({7, 0, 0, 0}, false)
                                   << "Date components do not describe a time";
    }
    void invalidTriggersAreRefused()
    {
        QFETCH(NotificationTrigger, trigger);
        QFETCH(QString, error);
        UserDefaults store;
        NotificationScheduler scheduler(store, clock());
        const auto added = scheduler.add(request("x", trigger));
        QVERIFY(!added);
        QCOMPARE(added.error(), error);
        // A refused add leaves nothing behind.
        QVERIFY(scheduler.pending().isEmpty());
    }

    void pendingIsOrderedByFireDateAndReplacesByIdentifier()
    {
        UserDefaults store;
        NotificationScheduler scheduler(store, clock());
        QVERIFY(scheduler.add(request("late", after(300))));
        QVERIFY(scheduler.add(
            request("alarm", NotificationTrigger::calendar({9, 2, 2, std::nullopt}, true))));
        QVERIFY(scheduler.add(request("soon", after(60))));
        // At 09:00, soon is at 09:01, alarm at 09:02:02 and late at 09:05, which gives the
        // expected order.
        QCOMPARE(identifiers(scheduler.pending()), QStringList({"soon", "alarm", "late"}));
        // Adding the same identifier again replaces the entry. soon moves to 09:10 and goes last
        // rather than appearing twice.
        QVERIFY(scheduler.add(request("soon", after(600))));
        QCOMPARE(identifiers(scheduler.pending()), QStringList({"alarm", "late", "soon"}));
        // An unknown identifier among those removed is ignored.
        scheduler.remove({"late", "unknown"});
        QCOMPARE(identifiers(scheduler.pending()), QStringList({"alarm", "soon"}));
        QCOMPARE(scheduler.fireDate("alarm"),
                 QDateTime(QDate(2024, 1, 1), QTime(9, 2, 2), Qt::UTC));
    }

    void dueRequestsFireOnceOrRepeat()
    {
        UserDefaults store;
        NotificationScheduler scheduler(store, clock());
        QSignalSpy due(&scheduler, &NotificationScheduler::due);
        QVERIFY(scheduler.add(request("once", after(1))));
        QVERIFY(scheduler.add(request("every minute", after(60, true))));
        // once is due at 09:00:01 and every minute at 09:01:00, so only once fires here and is
        // then removed.
        jump(1);
        scheduler.fireDueRequests();
        QCOMPARE(due.size(), 1);
        QCOMPARE(due.at(0).at(0).value<NotificationRequest>().identifier, "once");
        QCOMPARE(identifiers(scheduler.pending()), QStringList({"every minute"}));

        // Missed repeats are skipped, the rhythm kept: 3.5 minutes later it is due at 4:00.
        jump(209);
        // At 09:03:30 the occurrences at 09:01, 09:02 and 09:03 have passed, but due is emitted
        // only once.
        scheduler.fireDueRequests();
        QCOMPARE(due.size(), 2);
        QCOMPARE(scheduler.fireDate("every minute"), now().addSecs(30));
    }

    void firesWhileTheEventLoopRuns()
    {
        UserDefaults store;
        // With the real clock, nothing calls fireDueRequests. The scheduler's own timer must
        // deliver the request within the 3 s timeout.
        NotificationScheduler scheduler(store); // the real clock
        QSignalSpy due(&scheduler, &NotificationScheduler::due);
        QVERIFY(scheduler.add(request("timer", after(0.2))));
        QVERIFY(due.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(due.size(), 1, 3000);
        QVERIFY(scheduler.pending().isEmpty());
    }

    // The schedule survives a restart with its dates fixed; what passed meanwhile was
    // delivered (one-shot) or moves on (repeating).
    void survivesRestarts()
    {
        UserDefaults store;
        {
            NotificationScheduler scheduler(store, clock());
            QVERIFY(scheduler.add(request("hour", after(3600))));
            QVERIFY(scheduler.add(request("passes", after(60))));
            QVERIFY(scheduler.add(
                request("daily", NotificationTrigger::calendar({9, 0, 30, std::nullopt}, true))));
        }
        // Before the jump, hour is due at 10:00, passes at 09:01 and daily at 09:00:30. The
        // restart happens at 09:30.
        jump(1800);
        NotificationScheduler restarted(store, clock());
        QSignalSpy due(&restarted, &NotificationScheduler::due);
        QCOMPARE(identifiers(restarted.pending()), QStringList({"hour", "daily"}));
        // hour keeps its stored 10:00 rather than being recomputed from the new now.
        QCOMPARE(restarted.fireDate("hour"), now().addSecs(1800));
        // daily's 09:00:30 has passed, so it moves to the next day at the same time.
        QCOMPARE(restarted.fireDate("daily"),
                 QDateTime(QDate(2024, 1, 2), QTime(9, 0, 30), Qt::UTC));
        // A date wrongly taken as passed would arm the timer at 0 ms; a later one of 0 ms
        // fires after it.
        QTimer sentinel;
        sentinel.setSingleShot(true);
        sentinel.setTimerType(Qt::PreciseTimer);
        QSignalSpy turned(&sentinel, &QTimer::timeout);
        // This 0 ms timer is started after the restarted scheduler was built. Once it has fired,
        // any 0 ms timer the scheduler armed earlier has also fired.
        sentinel.start(0);
        QVERIFY(turned.wait());
        QVERIFY(due.isEmpty());

        // The stored form is what the store keeps: one JSON document under one key.
        QVERIFY(store.contains(QString(NotificationScheduler::kStoreKey)));
        // A third scheduler on the same store sees the same schedule, so the restart did not alter
        // it.
        NotificationScheduler again(store, clock());
        QCOMPARE(identifiers(again.pending()), QStringList({"hour", "daily"}));
    }

    // A ringing alarm passes over its own occurrence only: a weekly request moves on a week
    // and keeps that date across a restart; a one-shot request goes.
    void skipPassesOverOneOccurrence()
    {
        setZone("UTC");
        UserDefaults store;
        std::optional<QDateTime> first;
        {
            NotificationScheduler scheduler(store, clock());
            // Weekday 2 is Monday, the clock's day. The first date is therefore today at 09:00:02.
            QVERIFY(scheduler.add(
                request("weekly", NotificationTrigger::calendar({9, 0, 2, 2}, true))));
            QVERIFY(scheduler.add(
                request("once", NotificationTrigger::calendar({9, 0, 2, std::nullopt}, false))));
            first = scheduler.fireDate("weekly");
            QVERIFY(first);
            scheduler.skip("weekly");
            // Skipping a one-shot request removes it. Skipping an unknown identifier does nothing.
            scheduler.skip("once");
            scheduler.skip("unknown");
            QCOMPARE(identifiers(scheduler.pending()), QStringList{"weekly"});
            QCOMPARE(scheduler.fireDate("weekly"), first->addDays(7));
            // Nothing fires at the skipped occurrence.
            QSignalSpy due(&scheduler, &NotificationScheduler::due);
            // Time moves to exactly the skipped occurrence.
            m_clock.setNow(*first);
            scheduler.fireDueRequests();
            QVERIFY(due.isEmpty());
        }
        NotificationScheduler restarted(store, clock());
        // The moved date was stored, so a new scheduler reads the date a week later.
        QCOMPARE(restarted.fireDate("weekly"), first->addDays(7));
    }

    void unreadableScheduleIsDropped()
    {
        UserDefaults store;
        // The identifier is a number rather than a string, so the stored schedule cannot be read
        // and none of it is loaded.
        store.setObject(QString(NotificationScheduler::kStoreKey),
                        QByteArray(R"([{"request":{"identifier":1},"fireDate":0}])"));
        NotificationScheduler scheduler(store, clock());
        QVERIFY(scheduler.pending().isEmpty());
        QVERIFY(scheduler.add(request("x", after(5))));
        // After an add, the store holds a readable schedule again that a fresh scheduler can load.
        QCOMPARE(identifiers(NotificationScheduler(store, clock()).pending()), QStringList{"x"});
    }

    // A stored repeat that rounds to 0 ms (written by an older build) would never move on:
    // it is dropped with a warning, and the rest of the schedule is kept.
    void zeroStepRepeatIsDroppedAtLoad()
    {
        Brannox::Sherlog::clear();
        auto sink = std::make_shared<Test::FakeLogSink>();
        // setSink returns the sink it replaces, which is put back at the end.
        const auto previous = Brannox::Sherlog::setSink(sink);
        // Each entry was due 10 s ago.
        const auto stored = [&](const QString& id, double seconds) {
            return QJsonObject{{"request", request(id, after(seconds, true)).toJson()},
                               {"fireDate", *JsonCoding<QDateTime>::encode(now().addSecs(-10))}};
        };
        UserDefaults store;
        store.setCodable(QJsonValue(QJsonArray{stored("tiny", 0.0004), stored("minute", 60)}),
                         QString(NotificationScheduler::kStoreKey));
        NotificationScheduler scheduler(store, clock());
        // For minute, the last date was now - 10, so the next is now - 10 + 60 = now + 50, keeping
        // the rhythm.
        QCOMPARE(identifiers(scheduler.pending()), QStringList{"minute"});
        QCOMPARE(scheduler.fireDate("minute"), now().addSecs(50));
        QVERIFY(sink->texts().contains("Dropped an unreadable stored notification"));
        // A second scheduler on the same store also loads only minute.
        QCOMPARE(identifiers(NotificationScheduler(store, clock()).pending()),
                 QStringList{"minute"});
        // A repeat of half a millisecond rounds up and is kept.
        QVERIFY(scheduler.add(request("half", after(0.0005, true))));
        Brannox::Sherlog::setSink(previous);
    }

    void requestsRoundTripThroughJson()
    {
        // The body carries markup and an ampersand, and the trigger is a weekly calendar with a
        // sound, so all of these must survive the round trip.
        const NotificationRequest original{
            "alarm-1",
            {"Tirvelle", "<b>Wake</b> & go", "alarm", NotificationSound{"Alert"}},
            NotificationTrigger::calendar({7, 30, 2, 3}, true)};
        QCOMPARE(NotificationRequest::fromJson(original.toJson()), original);
        // An empty body, no sound and a fractional interval must also survive the round trip.
        const NotificationRequest silent{"t", {"T", "", "", std::nullopt}, after(1.5)};
        QCOMPARE(NotificationRequest::fromJson(silent.toJson()), silent);
    }
};

TIRVELLE_TEST_MAIN(NotificationSchedulerTest)
#include "tst_NotificationScheduler.moc"
