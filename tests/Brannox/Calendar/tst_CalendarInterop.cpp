#include "Brannox/Calendar/CalendarEventList.h"
#include "Brannox/Calendar/IcalFolderStore.h"
#include "tests/Support/TestMain.h"
#include "tests/Support/ZoneScope.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

#include <ctime>
#include <functional>

using Brannox::CalendarEntityType;
using Brannox::CalendarEventList;
using Brannox::EMEvent;
using Brannox::EMReminder;
using Brannox::IcalFolderStore;
using Brannox::ReminderChange;
using Tirvelle::Test::ZoneScope;

namespace {

// The sandbox's folders (the test's own XDG folders): khal and todoman are set up to keep their
// calendars where the store reads them.
QString dataHome()
{
    // Read again at every call. initTestCase checks that it names a "test-home" folder before any
    // test deletes anything beneath it.
    return qEnvironmentVariable("XDG_DATA_HOME");
}
QString configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}
QString calendarsRoot()
{
    // Root of the event collections: writeKhalConfig puts khal's work and home collections here,
    // and ourListing hands it to the store.
    return dataHome() + QStringLiteral("/calendars");
}
QString tasksRoot()
{
    return dataHome() + QStringLiteral("/tasks");
}

// Result of one child process. exitCode stays -1 when the process did not finish in time, and
// errors then holds the reason.
struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// The default zone is the one initTestCase gives the test process, so a child started without a
// zone sees the same local time as the store.
Run run(const QString& program, const QStringList& arguments,
        const QString& zone = QStringLiteral("Europe/Berlin"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), zone);
    // C.UTF-8 keeps the programs' date text and encoding independent of the machine's locale; the
    // output is decoded as UTF-8 below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // One minute at most; a child that does not start or does not finish gives exit code -1, which
    // RUN_OK reports with this message.
    if (!process.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not finish: ") + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Binds the result to a const reference, which keeps a temporary Run alive, and fails the test
// with the child's stderr as the message. The do/while(false) lets the macro stand as a single
// statement, and QVERIFY2 returns from the enclosing test function.
#define RUN_OK(result)                                                                             \
    do {                                                                                           \
        const Run& ran = (result);                                                                 \
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.errors));                                       \
    } while (false)

// Creates the parent folders first, since collections and config folders may not exist yet.
// WriteOnly replaces any earlier content. A failed open records a failure and returns from this
// helper only, leaving the file unwritten.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable or missing file gives an empty array, so a later contains() check on it fails
// instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonArray todos(const QStringList& more = {})
{
    const Run listed =
        run(QStringLiteral("todoman"),
            QStringList{QStringLiteral("--porcelain"), QStringLiteral("list")} + more);
    if (listed.exitCode != 0)
        qWarning("todoman: %s", qPrintable(listed.errors));
    return QJsonDocument::fromJson(listed.output.toUtf8()).array();
}

// An event written by another program: a weekly meeting with a day left out and one moved,
// in a zone the file names.
const QByteArray weeklyWithException =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\n"
    "BEGIN:VEVENT\r\nUID:review-1\r\nSUMMARY:Review\r\n"
    "DTSTART;TZID=Europe/Berlin:20270316T150000\r\nDTEND;TZID=Europe/Berlin:20270316T160000\r\n"
    "RRULE:FREQ=WEEKLY;UNTIL=20270420T140000Z\r\n"
    "EXDATE;TZID=Europe/Berlin:20270323T150000\r\n"
    "DTSTAMP:20270101T000000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:review-1\r\nSUMMARY:Review (moved)\r\n"
    "RECURRENCE-ID;TZID=Europe/Berlin:20270406T150000\r\n"
    "DTSTART;TZID=Europe/Berlin:20270407T090000\r\nDTEND;TZID=Europe/Berlin:20270407T100000\r\n"
    "DTSTAMP:20270101T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// The locale formats match the Qt formats ourListing uses ("yyyy-MM-dd" and "yyyy-MM-dd HH:mm"),
// and both zone settings use the case's zone, so khal reads floating times the way the store reads
// them in the process's zone. init writes it for Berlin; seriesEndsAndClockChangesAreKhals writes
// it again per case.
void writeKhalConfig(const QString& zone)
{
    // arg() fills only the numbered markers %1 and %2; the strftime codes such as %H and %Y carry
    // no digit and reach khal unchanged.
    writeFile(configHome() + QStringLiteral("/khal/config"),
              QStringLiteral("[calendars]\n"
                             "[[work]]\npath = %1/work\ntype = calendar\n"
                             "[[home]]\npath = %1/home\ntype = calendar\n"
                             "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                             "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                             "longdatetimeformat = %Y-%m-%d %H:%M\n"
                             "local_timezone = %2\ndefault_timezone = %2\n"
                             "[default]\ndefault_calendar = work\n")
                  .arg(calendarsRoot(), zone)
                  .toUtf8());
}

// What khal lists, day by day: "start|end|title|all-day" under a "D date" line for each day.
QStringList khalListing(const QDate& first, int days, const QString& zone)
{
    // khal is given a start date and a length such as "35d". The day format "D {date}" produces
    // header lines in the same form ourListing writes, so the two lists can be compared as they
    // are.
    const Run listed = run(QStringLiteral("khal"),
                           {QStringLiteral("list"), QStringLiteral("--format"),
                            QStringLiteral("{start-long}|{end-long}|{title}|{all-day}"),
                            QStringLiteral("--day-format"), QStringLiteral("D {date}"),
                            first.toString(Qt::ISODate), QStringLiteral("%1d").arg(days)},
                           zone);
    // A failure becomes a one-line listing that holds the error, so the QCOMPARE that follows
    // fails and shows why.
    if (listed.exitCode != 0)
        return {QStringLiteral("khal failed: ") + listed.errors};
    // SkipEmptyParts drops the trailing newline and any blank lines between days.
    return listed.output.split(u'\n', Qt::SkipEmptyParts);
}

// The same listing of what the store reads from every calendar, in the process's zone.
QStringList ourListing(const QDate& first, int days)
{
    // A new store is built for each listing, so it reads the files as they are on disk now, from
    // every event calendar under the root.
    IcalFolderStore store(calendarsRoot(), tasksRoot());
    QStringList ids;
    for (const auto& calendar : store.calendars(CalendarEntityType::event))
        ids.append(calendar.calendarIdentifier);
    // startOfDay gives the first moment that exists on a day, which is 01:00 on the days in
    // daysWithoutMidnight; both the start and the end of the window use it.
    const QDateTime start = first.startOfDay();
    const QList<EMEvent> events = store.events(ids, start, first.addDays(days).startOfDay());
    QStringList ours;
    // Each day's header comes before that day's events, in the order eventsByDay yields them;
    // khal's lines must come in the same order for the whole-list QCOMPARE to pass.
    for (const auto& [day, dayEvents] : CalendarEventList::eventsByDay(events, start)) {
        ours.append(QStringLiteral("D ") + day.toString(Qt::ISODate));
        for (const EMEvent& event : dayEvents) {
            // An all-day event shows dates only, as khal's start-long does for all-day events.
            const QString format =
                event.isAllDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm");
            // khal names an all-day event's last day, not the day after it (whose start is
            // the end; a day need not start at midnight).
            const QString end =
                event.isAllDay
                    ? event.endDate.toLocalTime().date().addDays(-1).toString(Qt::ISODate)
                    : event.endDate.toLocalTime().toString(format);
            // Start and end are converted to the process's local zone. A missing title becomes
            // empty, and True/False are spelled the way khal prints its all-day field. Example: an
            // all-day event for one day has its end at the start of the next day, which is listed
            // one day back, as "day|day|Item|True".
            ours.append(event.startDate.toLocalTime().toString(format) + u'|' + end + u'|' +
                        event.titleString.value_or(QString()) + u'|' +
                        (event.isAllDay ? QStringLiteral("True") : QStringLiteral("False")));
        }
    }
    return ours;
}

// Days whose clock goes from 23:59:59 to 01:00 (tzdata's rules; python3's zoneinfo checks
// each): the day starts at 01:00.
struct DayWithoutMidnight
{
    // Zone name as Latin-1 text; it is passed to QString::fromLatin1 and to the python script.
    const char* zone;
    // The day whose clock skips midnight in that zone.
    QDate day;
};
// Each entry yields two rows of seriesEndsAndClockChangesAreKhals_data, and
// daysWithoutMidnightAreTzdatas checks every entry with python3. The Havana entry must stay first,
// because later rows take it by index 0.
const DayWithoutMidnight daysWithoutMidnight[] = {
    {"America/Havana", QDate(2027, 3, 14)},  {"Africa/Cairo", QDate(2027, 4, 30)},
    {"America/Santiago", QDate(2027, 9, 5)}, {"America/Asuncion", QDate(2024, 10, 6)},
    {"Asia/Beirut", QDate(2027, 3, 28)},     {"Atlantic/Azores", QDate(2027, 3, 28)},
};

// Waits for an announcement of the store after which `read` gives `expected`: what a widget that
// reloads at each announcement shows.
bool announcedAs(QSignalSpy& changed, const std::function<QStringList()>& read,
                 const QStringList& expected)
{
    // One five-second budget covers every wait. An announcement after which read() still differs
    // is skipped, and the loop waits for the next one. A match that existed before the first new
    // signal still needs a signal to count.
    QDeadlineTimer deadline(5000);
    // The timeout is kept at 1 ms or more, so once the deadline has passed the last wait is short
    // and returns false, which ends the loop.
    while (changed.wait(int(std::max<qint64>(1, deadline.remainingTime())))) {
        if (read() == expected)
            return true;
    }
    return false;
}

// One event a file, as khal wants it.
QByteArray calendarOf(const QByteArray& event)
{
    // The caller's bytes sit between BEGIN:VEVENT and the fixed DTSTAMP, so they must supply UID
    // and SUMMARY and end in CRLF.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\nBEGIN:VEVENT\r\n" +
           event + "DTSTAMP:20270101T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

// Qt Test calls initTestCase once, init before each test slot, and each _data slot to fill the
// rows of the test of the same name.
class TestCalendarInterop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void weReadWhatKhalWrites();
    void seriesEndsAndClockChangesAreKhals_data();
    void seriesEndsAndClockChangesAreKhals();
    void daysWithoutMidnightAreTzdatas();
    void weReadWhatTodomanWrites();
    void todomanReadsWhatWeWrite();
    void priorityMarksAreTodomans();
    void theDefaultListIsMadeOnceAndTodomanReadsIt_data();
    void theDefaultListIsMadeOnceAndTodomanReadsIt();
    void rootsMadeLaterAreWatched_data();
    void rootsMadeLaterAreWatched();
};

void TestCalendarInterop::initTestCase()
{
    // tzset makes the C library read the new TZ, so the store's toLocalTime conversions use
    // Berlin, the same zone run() gives khal by default.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Without either program no test can run, so the whole case stops here.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("khal")).isEmpty(), "khal is missing");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("todoman")).isEmpty(),
             "todoman is missing");
    // Only inside the test's own folders.
    QVERIFY(dataHome().contains(QStringLiteral("test-home")));
}

void TestCalendarInterop::init()
{
    QDir(calendarsRoot()).removeRecursively();
    QDir(tasksRoot()).removeRecursively();
    QDir(dataHome() + QStringLiteral("/khal")).removeRecursively();
    QDir(qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/todoman")).removeRecursively();
    QDir().mkpath(calendarsRoot() + QStringLiteral("/work"));
    QDir().mkpath(calendarsRoot() + QStringLiteral("/home"));
    QDir().mkpath(tasksRoot() + QStringLiteral("/chores"));
    writeKhalConfig(QStringLiteral("Europe/Berlin"));
    writeFile(configHome() + QStringLiteral("/todoman/config.py"),
              QStringLiteral("path = \"%1/*\"\ndate_format = \"%Y-%m-%d\"\n"
                             "time_format = \"%H:%M\"\ndefault_list = \"chores\"\n"
                             "default_due = 0\n")
                  .arg(tasksRoot())
                  .toUtf8());
}

// khal writes a weekly timed series, a one-day and a several-day all-day event, and an event
// across midnight. Files written by hand add a series with a left-out and a moved occurrence,
// series begun long before the window, and extra dates. The store's listing must equal khal's for
// all of them together.
void TestCalendarInterop::weReadWhatKhalWrites()
{
    // -a picks the collection and -r weekly makes a recurring series.
    RUN_OK(run(QStringLiteral("khal"),
               {QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("work"),
                QStringLiteral("2027-03-21"), QStringLiteral("10:00"), QStringLiteral("11:00"),
                QStringLiteral("Standup"), QStringLiteral("-r"), QStringLiteral("weekly")}));
    // A date without times makes khal write an all-day event.
    RUN_OK(run(QStringLiteral("khal"),
               {QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("home"),
                QStringLiteral("2027-03-24"), QStringLiteral("Holiday")}));
    RUN_OK(run(QStringLiteral("khal"), {QStringLiteral("new"), QStringLiteral("-a"),
                                        QStringLiteral("home"), QStringLiteral("2027-03-26"),
                                        QStringLiteral("2027-03-29"), QStringLiteral("Trip")}));
    // Starts one day and ends the next, so both listings must place it across the day boundary in
    // the same way.
    RUN_OK(run(QStringLiteral("khal"),
               {QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("work"),
                QStringLiteral("2027-03-30"), QStringLiteral("23:00"), QStringLiteral("2027-03-31"),
                QStringLiteral("01:30"), QStringLiteral("Night shift")}));
    // Holds two VEVENTs with one UID: the series with an EXDATE, and a RECURRENCE-ID override that
    // moves one occurrence to another day.
    writeFile(calendarsRoot() + QStringLiteral("/work/review-1.ics"), weeklyWithException);
    // Series begun long ago (expanded from the window, not from their start) and extra dates.
    writeFile(calendarsRoot() + QStringLiteral("/home/daily-1700.ics"),
              calendarOf("UID:daily-1700\r\nSUMMARY:Daily since 1700\r\n"
                         "DTSTART;VALUE=DATE:17000101\r\nRRULE:FREQ=DAILY\r\n"));
    // Every 29 hours from years before the window, so the occurrences inside it depend on stepping
    // correctly through all the earlier ones.
    writeFile(calendarsRoot() + QStringLiteral("/home/hourly-2014.ics"),
              calendarOf("UID:hourly-2014\r\nSUMMARY:Every 29 hours\r\n"
                         "DTSTART;TZID=Europe/Berlin:20140101T000000\r\nDURATION:PT15M\r\n"
                         "RRULE:FREQ=HOURLY;INTERVAL=29\r\n"));
    // RDATE adds two occurrences to the one at DTSTART, each with the one-hour length given by
    // DTSTART and DTEND.
    writeFile(calendarsRoot() + QStringLiteral("/home/extra-1.ics"),
              calendarOf("UID:extra-1\r\nSUMMARY:Extra dates\r\n"
                         "DTSTART;TZID=Europe/Berlin:20270315T100000\r\n"
                         "DTEND;TZID=Europe/Berlin:20270315T110000\r\n"
                         "RDATE;TZID=Europe/Berlin:20270320T120000,20270402T090000\r\n"));

    // Thirty-five days from this date cover every event written above, including the moved meeting
    // in April.
    const QDate first(2027, 3, 14);
    const QStringList ours = ourListing(first, 35);
    // Whole listings are compared: day headers, order and every line.
    QCOMPARE(ours, khalListing(first, 35, QStringLiteral("Europe/Berlin")));
    // The moved meeting and the left-out week are where khal has them.
    QVERIFY(
        ours.contains(QStringLiteral("2027-04-07 09:00|2027-04-07 10:00|Review (moved)|False")));
    // The EXDATE removed this occurrence; the moved one above replaces a different week.
    QVERIFY(!ours.contains(QStringLiteral("2027-03-23 15:00|2027-03-23 16:00|Review|False")));
}

// Each row is one event in one zone, with a window and a line whose presence or absence the row is
// about.
void TestCalendarInterop::seriesEndsAndClockChangesAreKhals_data()
{
    QTest::addColumn<QString>("zone"); // the user's, and khal's
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("line"); // what the case is about: listed or not
    QTest::addColumn<bool>("listed");

    const QString berlin = QStringLiteral("Europe/Berlin");
    const QString newYork = QStringLiteral("America/New_York");
    // Windows for the spring change of clocks (March) and the autumn change (October).
    const QDate march(2027, 3, 10);
    const QDate october(2027, 10, 20);

    // A UTC end is a moment (10:00Z is 12:00 in Berlin's summer, 16:00 in New York's).
    QTest::newRow("UTC end east of UTC, last one on the end")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270315T120000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270315T130000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412T100000Z\r\n")
        << march << 45 << QStringLiteral("2027-04-12 12:00|2027-04-12 13:00|Item|False") << true;
    // 07:00Z is 09:00 in Berlin's summer time, exactly the start of the May occurrence, so the
    // UNTIL bound includes it.
    QTest::newRow("UTC end east of UTC, monthly")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270301T090000\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=MONTHLY;BYMONTHDAY=1;UNTIL=20270501T070000Z\r\n")
        << QDate(2027, 3, 1) << 70 << QStringLiteral("2027-05-01 09:00|2027-05-01 10:00|Item|False")
        << true;
    // 20:00 in New York's summer time is 00:00Z the next day, which is after the UNTIL bound of
    // 20:00Z, so this occurrence is not listed.
    QTest::newRow("UTC end west of UTC, none past it")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20270315T200000\r\n"
                      "DTEND;TZID=America/New_York:20270315T210000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270405T200000Z\r\n")
        << march << 45 << QStringLiteral("2027-04-05 20:00|2027-04-05 21:00|Item|False") << false;
    // 12:00 in Berlin's summer is 10:00Z, equal to UNTIL, and 06:00 in New York; the line shows
    // the New York clock.
    QTest::newRow("UTC end of a Berlin series seen from New York")
        << newYork
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270315T120000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270315T130000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412T100000Z\r\n")
        << march << 45 << QStringLiteral("2027-04-12 06:00|2027-04-12 07:00|Item|False") << true;
    // 11:00Z weekly: the occurrence at 11:00Z on the UNTIL day is past 10:00Z, so the last one is
    // the week before, at 13:00 Berlin summer time.
    QTest::newRow("UTC end of a UTC series")
        << berlin
        << QByteArray("DTSTART:20270315T110000Z\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412T100000Z\r\n")
        << march << 45 << QStringLiteral("2027-04-05 13:00|2027-04-05 14:00|Item|False") << true;
    // With a date-only UNTIL on a zoned timed series, the occurrence on the UNTIL date is expected
    // to be absent, as khal lists it.
    QTest::newRow("date end of a zoned series")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270315T120000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270315T130000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412\r\n")
        << march << 45 << QStringLiteral("2027-04-12 12:00|2027-04-12 13:00|Item|False") << false;
    // A floating series with a UTC UNTIL: the occurrence on that day is expected to be absent in
    // both listings.
    QTest::newRow("floating series, UTC end")
        << berlin
        << QByteArray("DTSTART:20270315T120000\r\nDTEND:20270315T130000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412T100000Z\r\n")
        << march << 45 << QStringLiteral("2027-04-12 12:00|2027-04-12 13:00|Item|False") << false;
    // Floating start and floating UNTIL at the same local 12:00, read in New York: the last
    // occurrence falls on the bound and is listed.
    QTest::newRow("floating series, floating end")
        << newYork
        << QByteArray("DTSTART:20270315T120000\r\nDTEND:20270315T130000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270412T120000\r\n")
        << march << 45 << QStringLiteral("2027-04-12 12:00|2027-04-12 13:00|Item|False") << true;
    // An all-day series with a date UNTIL lists its last occurrence on the UNTIL date itself.
    QTest::newRow("all-day series, date end")
        << berlin
        << QByteArray("DTSTART;VALUE=DATE:20270315\r\nRRULE:FREQ=WEEKLY;UNTIL=20270412\r\n")
        << march << 45 << QStringLiteral("2027-04-12|2027-04-12|Item|True") << true;

    // A start the clock skips is read with the offset from before the change: an hour later.
    QTest::newRow("daily in the gap, Berlin")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270321T023000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270321T033000\r\n"
                      "RRULE:FREQ=DAILY;COUNT=10\r\n")
        << march << 30 << QStringLiteral("2027-03-28 03:30|2027-03-28 04:30|Item|False") << true;
    // Berlin's clock skips from 02:00 to 03:00 on the 28th. The 02:30 occurrence moves to 03:30
    // and keeps its 45 minutes, ending at 04:15.
    QTest::newRow("weekly in the gap, Berlin")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270314T023000\r\nDURATION:PT45M\r\n"
                      "RRULE:FREQ=WEEKLY;COUNT=4\r\n")
        << march << 30 << QStringLiteral("2027-03-28 03:30|2027-03-28 04:15|Item|False") << true;
    // A single event in the gap moves only its start: 02:30 to 04:30 as written is listed as 03:30
    // to 04:30, one hour instead of two.
    QTest::newRow("single in the gap, Berlin")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270328T023000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270328T043000\r\n")
        << march << 30 << QStringLiteral("2027-03-28 03:30|2027-03-28 04:30|Item|False") << true;
    // The EXDATE names the skipped 02:30, which removes that day's occurrence; the next day's
    // 02:30 exists and is listed unchanged.
    QTest::newRow("daily in the gap, that day left out")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270321T023000\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=DAILY;COUNT=10\r\n"
                      "EXDATE;TZID=Europe/Berlin:20270328T023000\r\n")
        << march << 30 << QStringLiteral("2027-03-29 02:30|2027-03-29 03:30|Item|False") << true;
    // New York's clock skips 02:00 to 03:00 on the 14th; the daily series from the 10th reaches it
    // on its fifth day.
    QTest::newRow("daily in the gap, New York")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20270310T023000\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=DAILY;COUNT=7\r\n")
        << march << 30 << QStringLiteral("2027-03-14 03:30|2027-03-14 04:30|Item|False") << true;
    // As the Berlin single event, here with a DURATION of one hour, which the listing keeps.
    QTest::newRow("single in the gap, New York")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20270314T023000\r\nDURATION:PT1H\r\n") << march
        << 30 << QStringLiteral("2027-03-14 03:30|2027-03-14 04:30|Item|False") << true;
    // UNTIL 07:30Z is 03:30 New York summer time on the 21st, so the series runs into the gap on
    // the 14th, where 02:30 becomes 03:30 and the hour and a half long event ends at 05:00.
    QTest::newRow("weekly in the gap with a UTC end, New York")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20270228T023000\r\n"
                      "DTEND;TZID=America/New_York:20270228T040000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20270321T073000Z\r\n")
        << march << 30 << QStringLiteral("2027-03-14 03:30|2027-03-14 05:00|Item|False") << true;

    // The hour the clock goes back, and ordinary series, stay as they were.
    QTest::newRow("weekly in the overlap, Berlin")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20271024T023000\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=WEEKLY;COUNT=3\r\n")
        << october << 20 << QStringLiteral("2027-10-31 02:30|2027-10-31 03:30|Item|False") << true;
    // New York's clock goes back from 02:00 to 01:00 on the 7th, so 01:30 happens twice; the event
    // is listed once, at 01:30.
    QTest::newRow("single in the overlap, New York")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20271107T013000\r\nDURATION:PT1H\r\n")
        << october << 20 << QStringLiteral("2027-11-07 01:30|2027-11-07 02:30|Item|False") << true;
    // Berlin's clock changes on the 28th, between the first and fifth occurrences; all five stay
    // at 10:00 local, so the steps keep the local time, not the UTC offset.
    QTest::newRow("weekly across the change, counted")
        << berlin
        << QByteArray("DTSTART;TZID=Europe/Berlin:20270314T100000\r\n"
                      "DTEND;TZID=Europe/Berlin:20270314T110000\r\n"
                      "RRULE:FREQ=WEEKLY;COUNT=5\r\n")
        << march << 45 << QStringLiteral("2027-04-11 10:00|2027-04-11 11:00|Item|False") << true;
    // Every second day from the 12th gives the 12th, 14th, 16th, 18th and 20th; the last one
    // starts exactly at the local UNTIL and is listed.
    QTest::newRow("daily, a local end")
        << newYork
        << QByteArray("DTSTART;TZID=America/New_York:20270312T090000\r\nDURATION:PT30M\r\n"
                      "RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20270320T090000\r\n")
        << march << 30 << QStringLiteral("2027-03-20 09:00|2027-03-20 09:30|Item|False") << true;

    // All-day events of a day that has no midnight: it starts at 01:00 and is listed.
    for (const auto& [zone, day] : daysWithoutMidnight) {
        // DATE values in iCalendar form, as yyyyMMdd bytes.
        const auto date = [](const QDate& d) { return d.toString(u"yyyyMMdd").toLatin1(); };
        // An all-day event on the day is listed with that day as both start and end.
        const QString line = day.toString(Qt::ISODate) + u'|' + day.toString(Qt::ISODate) +
                             QStringLiteral("|Item|True");
        // A seven-day window from three days before the day covers it and its neighbours.
        const QDate first = day.addDays(-3);
        // DTEND is the next day, which is exclusive, so the event covers the one day that starts
        // at 01:00.
        QTest::addRow("one day, %s", zone)
            << QString::fromLatin1(zone)
            << QByteArray("DTSTART;VALUE=DATE:" + date(day) +
                          "\r\nDTEND;VALUE=DATE:" + date(day.addDays(1)) + "\r\n")
            << first << 7 << line << true;
        // COUNT=5 from two days before gives occurrences from two days before to two days after;
        // the EXDATE removes the day before, and the day itself remains listed.
        QTest::addRow("daily through it, another day left out, %s", zone)
            << QString::fromLatin1(zone)
            << QByteArray("DTSTART;VALUE=DATE:" + date(day.addDays(-2)) +
                          "\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEXDATE;VALUE=DATE:" +
                          date(day.addDays(-1)) + "\r\n")
            << first << 7 << line << true;
    }
    // Index 0 is Havana, whose day without midnight the three rows below use.
    const DayWithoutMidnight havana = daysWithoutMidnight[0];
    // Weekly from one week before: three occurrences, the middle one on the day without midnight.
    QTest::newRow("weekly through it, America/Havana")
        << QString::fromLatin1(havana.zone)
        << QByteArray("DTSTART;VALUE=DATE:20270307\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n")
        << QDate(2027, 3, 1) << 28 << QStringLiteral("2027-03-14|2027-03-14|Item|True") << true;
    // P2D from the day ends at the start of the day after next, so the listed last day is the day
    // after.
    QTest::newRow("two days from it, America/Havana")
        << QString::fromLatin1(havana.zone)
        << QByteArray("DTSTART;VALUE=DATE:20270314\r\nDURATION:P2D\r\n") << QDate(2027, 3, 10) << 7
        << QStringLiteral("2027-03-14|2027-03-15|Item|True") << true;
    // Daily from two days before with the day itself excluded, so its line must be absent.
    QTest::newRow("daily, that day left out, America/Havana")
        << QString::fromLatin1(havana.zone)
        << QByteArray("DTSTART;VALUE=DATE:20270312\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                      "EXDATE;VALUE=DATE:20270314\r\n")
        << QDate(2027, 3, 10) << 7 << QStringLiteral("2027-03-14|2027-03-14|Item|True") << false;
}

// Real files read by the store, against khal reading the same ones in the same zone.
void TestCalendarInterop::seriesEndsAndClockChangesAreKhals()
{
    QFETCH(QString, zone);
    QFETCH(QByteArray, event);
    QFETCH(QDate, first);
    QFETCH(int, days);
    QFETCH(QString, line);
    QFETCH(bool, listed);
    // ourListing converts with toLocalTime, so the process's zone has to be the case's zone too;
    // ZoneScope is given it for the rest of the test.
    const ZoneScope local(zone.toUtf8());
    // khal's own local and default zone follow the case, so both sides read floating times in the
    // same zone.
    writeKhalConfig(zone);
    // Every row's event goes into one file in the work collection with UID item and title Item,
    // which is the title in every expected line.
    writeFile(calendarsRoot() + QStringLiteral("/work/item.ics"),
              calendarOf("UID:item\r\nSUMMARY:Item\r\n" + event));

    const QStringList ours = ourListing(first, days);
    // Equal listings alone would pass if both sides agreed on a wrong answer, so the row's line is
    // also checked against what the row expects.
    QCOMPARE(ours, khalListing(first, days, zone));
    QCOMPARE(ours.contains(line), listed);
}

// The days of the table above have no midnight in tzdata, as python3's zoneinfo reads it.
void TestCalendarInterop::daysWithoutMidnightAreTzdatas()
{
    // Each entry becomes one "zone day" argument, which the script splits on whitespace.
    QStringList pairs;
    for (const auto& [zone, day] : daysWithoutMidnight)
        pairs.append(QString::fromLatin1(zone) + u' ' + day.toString(Qt::ISODate));
    QProcess python;
    // The script builds midnight on each day in its zone and sends it through UTC and back. A
    // midnight that does not exist is read with the offset from before the change, so the round
    // trip lands on a different wall time, and it prints True with that time.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("import sys\n"
                                   "from datetime import date, datetime, timezone\n"
                                   "from zoneinfo import ZoneInfo\n"
                                   "for pair in sys.argv[1:]:\n"
                                   "    name, day = pair.split()\n"
                                   "    zone = ZoneInfo(name)\n"
                                   "    midnight = datetime.combine(date.fromisoformat(day),\n"
                                   "                                datetime.min.time(), zone)\n"
                                   "    back = midnight.astimezone(timezone.utc).astimezone(zone)\n"
                                   "    print(pair, back.replace(tzinfo=None) != "
                                   "midnight.replace(tzinfo=None), back.time())\n")} +
            pairs);
    // Thirty seconds for the script; a start failure also makes this wait return false.
    QVERIFY(python.waitForFinished(30000));
    // The script's stderr, such as an unknown zone, becomes the failure message.
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QStringList expected;
    // The script prints in argument order, so the expected lines follow the table's order; every
    // day must show True and a first time of 01:00:00.
    for (const QString& pair : std::as_const(pairs))
        expected.append(pair + QStringLiteral(" True 01:00:00"));
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             expected);
}

void TestCalendarInterop::weReadWhatTodomanWrites()
{
    RUN_OK(run(QStringLiteral("todoman"),
               {QStringLiteral("new"), QStringLiteral("-l"), QStringLiteral("chores"),
                QStringLiteral("--due"), QStringLiteral("2027-03-20 09:30"),
                QStringLiteral("--priority"), QStringLiteral("high"), QStringLiteral("Buy milk")}));
    RUN_OK(run(QStringLiteral("todoman"),
               {QStringLiteral("new"), QStringLiteral("-l"), QStringLiteral("chores"),
                QStringLiteral("--due"), QStringLiteral("2027-03-18 18:00"),
                QStringLiteral("Call the bank")}));
    RUN_OK(run(QStringLiteral("todoman"),
               {QStringLiteral("new"), QStringLiteral("-l"), QStringLiteral("chores"),
                QStringLiteral("--due"), QStringLiteral("2027-04-02 08:00"),
                QStringLiteral("--priority"), QStringLiteral("low"), QStringLiteral("Taxes")}));

    // One list is expected, titled as its folder, chores.
    IcalFolderStore store(calendarsRoot(), tasksRoot());
    const auto lists = store.calendars(CalendarEntityType::reminder);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().title, QStringLiteral("chores"));
    const QList<EMReminder> ours = store.incompleteReminders(lists.first().calendarIdentifier);

    // Sorted by due date, earliest first; the loop compares by index, so the store's order must be
    // the same.
    const QJsonArray theirs =
        todos({QStringLiteral("--sort"), QStringLiteral("due"), QStringLiteral("--no-reverse")});
    QCOMPARE(ours.size(), theirs.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const QJsonObject todo = theirs.at(i).toObject();
        QCOMPARE(ours.at(i).titleString, todo.value(QStringLiteral("summary")).toString());
        QVERIFY(ours.at(i).due);
        // Porcelain output gives due as a number of seconds since the epoch; it is read as a
        // double and truncated to compare with the store's value.
        QCOMPARE(ours.at(i).due->dateTime().toSecsSinceEpoch(),
                 qint64(todo.value(QStringLiteral("due")).toDouble()));
        QVERIFY(!ours.at(i).isCompleted);
    }
    // The earliest due time belongs to "Call the bank", which confirms that the order is by due
    // date.
    QCOMPARE(ours.first().titleString, QStringLiteral("Call the bank"));
}

void TestCalendarInterop::todomanReadsWhatWeWrite()
{
    // Written with a due time, while "Rename me" gets none because of default_due = 0.
    RUN_OK(run(QStringLiteral("todoman"),
               {QStringLiteral("new"), QStringLiteral("-l"), QStringLiteral("chores"),
                QStringLiteral("--due"), QStringLiteral("2027-03-20 09:30"),
                QStringLiteral("Buy milk")}));
    RUN_OK(run(QStringLiteral("todoman"), {QStringLiteral("new"), QStringLiteral("-l"),
                                           QStringLiteral("chores"), QStringLiteral("Rename me")}));
    // A task with an alarm and properties of its own, from another program.
    const QByteArray extras = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                              "BEGIN:VTODO\r\nUID:other-1\r\nSUMMARY:Keep my alarm\r\n"
                              "X-OTHER:value;with=parts\r\nSTATUS:NEEDS-ACTION\r\n"
                              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ping\r\n"
                              "TRIGGER:-PT5M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    // A third task in chores, written by another program, with an alarm and an X- property the
    // store does not model.
    const QString otherPath = tasksRoot() + QStringLiteral("/chores/other-1.ics");
    writeFile(otherPath, extras);

    IcalFolderStore store(calendarsRoot(), tasksRoot());
    const QString list = store.calendars(CalendarEntityType::reminder).first().calendarIdentifier;
    const QList<EMReminder> before = store.incompleteReminders(list);
    QCOMPARE(before.size(), 3);
    // Returns a copy of the reminder whose title matches; every title looked up is among the three
    // above.
    const auto find = [&](const QString& title) {
        return *std::ranges::find_if(before,
                                     [&](const EMReminder& r) { return r.titleString == title; });
    };
    QCOMPARE(store.writeReminder(ReminderChange{find(QStringLiteral("Buy milk")).id, list,
                                                QStringLiteral("Buy milk"), true}),
             QString());
    // The flag is false, so the task is renamed and stays open.
    QCOMPARE(store.writeReminder(ReminderChange{find(QStringLiteral("Rename me")).id, list,
                                                QStringLiteral("Renamed, at last"), false}),
             QString());
    // Completes the other program's task by its UID; its alarm and X- property are checked after
    // the rewrite.
    QCOMPARE(store.writeReminder(ReminderChange{QStringLiteral("other-1"), list,
                                                QStringLiteral("Keep my alarm"), true}),
             QString());
    QCOMPARE(store.addReminder(QStringLiteral("Added by us"), list), QString());

    // todoman lists the open ones as we do, and the completed ones as completed.
    QStringList open;
    for (const auto& todo : todos())
        open.append(todo.toObject().value(QStringLiteral("summary")).toString());
    open.sort();
    QCOMPARE(open,
             (QStringList{QStringLiteral("Added by us"), QStringLiteral("Renamed, at last")}));
    QStringList ourOpen;
    for (const EMReminder& reminder : store.incompleteReminders(list))
        ourOpen.append(reminder.titleString);
    ourOpen.sort();
    QCOMPARE(ourOpen, open);
    int completed = 0;
    // --status ANY includes completed tasks; each completed one must carry a completion time and
    // 100 percent, and there must be exactly two.
    for (const auto& value : todos({QStringLiteral("--status"), QStringLiteral("ANY")})) {
        const QJsonObject todo = value.toObject();
        if (todo.value(QStringLiteral("completed")).toBool()) {
            ++completed;
            QVERIFY(!todo.value(QStringLiteral("completed_at")).isNull());
            QCOMPARE(todo.value(QStringLiteral("percent")).toInt(), 100);
        }
    }
    QCOMPARE(completed, 2);
    // The other program's alarm and property are still there, as they were.
    const QByteArray rewritten = readFile(otherPath);
    QVERIFY(rewritten.contains("X-OTHER:value;with=parts\r\n"));
    QVERIFY(rewritten.contains("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ping\r\n"
                               "TRIGGER:-PT5M\r\nEND:VALARM\r\n"));
    // todoman can still change what we wrote: it completes our new task.
    QString newId;
    for (const auto& todo : todos()) {
        if (todo.toObject().value(QStringLiteral("summary")).toString() == u"Added by us")
            newId = QString::number(todo.toObject().value(QStringLiteral("id")).toInt());
    }
    // A store that watches the folders hears of it.
    IcalFolderStore watching(calendarsRoot(), tasksRoot());
    QSignalSpy changed(&watching, &Brannox::EventStore::changed);
    QVERIFY(changed.wait(5000)); // the watch is in place
    changed.clear();
    RUN_OK(run(QStringLiteral("todoman"), {QStringLiteral("done"), newId}));
    QVERIFY(changed.wait(5000));
    // Read again from disk, only "Renamed, at last" is left open.
    QCOMPARE(store.incompleteReminders(list).size(), 1);
}

// Every PRIORITY value marked as todoman marks it in its list (iCalendar's ranges: 1-4 high,
// 5 medium, 6-9 low).
void TestCalendarInterop::priorityMarksAreTodomans()
{
    // Ten tasks with PRIORITY 0 to 9; 0 means no priority in iCalendar and gets no mark.
    for (int priority = 0; priority <= 9; ++priority) {
        writeFile(tasksRoot() + QStringLiteral("/chores/p%1.ics").arg(priority),
                  QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:p%1\r\nSUMMARY:Priority %1\r\n"
                                 "PRIORITY:%1\r\nDTSTAMP:20270101T000000Z\r\nEND:VTODO\r\n"
                                 "END:VCALENDAR\r\n")
                      .arg(priority)
                      .toUtf8());
    }
    // --color never keeps escape codes out of the lines the pattern below must match.
    const Run listed =
        run(QStringLiteral("todoman"),
            {QStringLiteral("--color"), QStringLiteral("never"), QStringLiteral("list")});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.errors));
    // "[ ] 3 !!! (no due date) Priority 2"
    static const QRegularExpression line(
        QStringLiteral(R"(^\[ \] \d+ (!*) \(no due date\) (.+?)\s*$)"));
    QMap<QString, QString> theirs;
    // Every line must match, so an unexpected form fails with that line as the message.
    for (const QString& text : listed.output.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        theirs.insert(match.captured(2), match.captured(1));
    }
    // All ten tasks are listed, since none is completed or due.
    QCOMPARE(theirs.size(), 10);

    IcalFolderStore store(calendarsRoot(), tasksRoot());
    QMap<QString, QString> ours;
    for (const EMReminder& reminder : store.incompleteReminders(
             store.calendars(CalendarEntityType::reminder).first().calendarIdentifier))
        ours.insert(reminder.titleString, reminder.priorityString().value_or(QString()));
    QCOMPARE(ours, theirs);
}

void TestCalendarInterop::theDefaultListIsMadeOnceAndTodomanReadsIt_data()
{
    // Whether the tasks root exists before the store is built.
    QTest::addColumn<bool>("rootExists");
    // A list the user already has, or none.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("no tasks folder")
        << false << QString() << QStringLiteral("reminders") << QStringLiteral("Reminders");
    QTest::newRow("an empty tasks folder")
        << true << QString() << QStringLiteral("reminders") << QStringLiteral("Reminders");
    QTest::newRow("a list already there")
        << true << QStringLiteral("chores") << QStringLiteral("chores") << QStringLiteral("chores");
}

// Reminders typed while there is no list go to one made for them, as todoman sees it: a
// collection of the folder with its title, made once and used again.
void TestCalendarInterop::theDefaultListIsMadeOnceAndTodomanReadsIt()
{
    QFETCH(bool, rootExists);
    QFETCH(QString, existing);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    // Starts without a tasks root, then builds as much of it as the row asks for.
    QDir(tasksRoot()).removeRecursively();
    if (rootExists)
        QVERIFY(QDir().mkpath(tasksRoot()));
    if (!existing.isEmpty())
        QVERIFY(QDir(tasksRoot()).mkpath(existing));
    const QString config = configHome() + QStringLiteral("/todoman/lists.py");
    writeFile(config, QStringLiteral("path = \"%1/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                     "time_format = \"%H:%M\"\n")
                          .arg(tasksRoot())
                          .toUtf8());

    IcalFolderStore store(calendarsRoot(), tasksRoot());
    // Holds a path on success and an error message otherwise.
    const auto list = store.defaultCalendarForNewReminders();
    QVERIFY2(list, qPrintable(list.error()));
    // The path is cleaned, so it can be compared with the root joined to the folder name.
    QCOMPARE(*list, QDir::cleanPath(tasksRoot() + u'/' + folder));
    QCOMPARE(store.addReminder(QStringLiteral("Buy milk"), *list), QString());
    // A second call returns the same list, so the list is made once and used again.
    QCOMPARE(store.defaultCalendarForNewReminders(), list);
    QCOMPARE(store.addReminder(QStringLiteral("Call the bank"), *list), QString());
    // One list, and nothing left of its making.
    QCOMPARE(QDir(tasksRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{folder});
    const auto lists = store.calendars(CalendarEntityType::reminder);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().title, title);

    const Run listed =
        run(QStringLiteral("todoman"), {QStringLiteral("--config"), config,
                                        QStringLiteral("--porcelain"), QStringLiteral("list")});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.errors));
    QStringList theirs;
    for (const auto& value : QJsonDocument::fromJson(listed.output.toUtf8()).array()) {
        const QJsonObject todo = value.toObject();
        QCOMPARE(todo.value(QStringLiteral("list")).toString(), title);
        theirs.append(todo.value(QStringLiteral("summary")).toString());
    }
    theirs.sort();
    QCOMPARE(theirs, (QStringList{QStringLiteral("Buy milk"), QStringLiteral("Call the bank")}));
}

void TestCalendarInterop::rootsMadeLaterAreWatched_data()
{
    // Under the data home; missing at the start.
    QTest::addColumn<QString>("root");
    // The store's first add makes the tasks folder, or todoman and khal write into one made by
    // hand.
    QTest::addColumn<QString>("madeBy");
    // The store makes the tasks root with its first default list and task.
    QTest::newRow("tasks made by the store") << QStringLiteral("tasks") << QStringLiteral("store");
    QTest::newRow("tasks made by another program")
        << QStringLiteral("tasks") << QStringLiteral("todoman");
    // The store must make the missing parents of the root too.
    QTest::newRow("tasks and its parents made by the store")
        << QStringLiteral("later/share/tasks") << QStringLiteral("store");
    QTest::newRow("tasks and its parents made by another program")
        << QStringLiteral("later/share/tasks") << QStringLiteral("todoman");
    // The only khal row uses the calendars root, where the khal config from init already points.
    QTest::newRow("calendars made by another program")
        << QStringLiteral("calendars") << QStringLiteral("khal");
}

// A root missing at the start is watched once it is there, whoever made it: what other programs
// change in it later is announced as in a root there from the start.
void TestCalendarInterop::rootsMadeLaterAreWatched()
{
    QFETCH(QString, root);
    QFETCH(QString, madeBy);
    // The root under test; the other root keeps its usual place.
    const QString path = dataHome() + u'/' + root;
    QDir(calendarsRoot()).removeRecursively();
    QDir(tasksRoot()).removeRecursively();
    // Removes the first part of the root too, such as "later", so the parents are also missing
    // when the store starts.
    QDir(dataHome() + u'/' + root.section(u'/', 0, 0)).removeRecursively();
    const bool events = madeBy == u"khal";
    // The missing root goes on the side the row tests: events when khal writes, tasks otherwise.
    IcalFolderStore store(events ? path : calendarsRoot(), events ? tasksRoot() : path);
    QSignalSpy changed(&store, &Brannox::EventStore::changed);
    // The first announcement comes once the watch is in place, before the root exists.
    QVERIFY(changed.wait(5000)); // the first watch is in place

    if (events) {
        // The collections khal's config names, made inside the new root.
        QVERIFY(QDir(path).mkpath(QStringLiteral("work")));
        QVERIFY(QDir(path).mkpath(QStringLiteral("home")));
        // Each new event lands on the same day at the same hour in the work collection.
        const auto khalNew = [](const QString& title) {
            return run(QStringLiteral("khal"),
                       {QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("work"),
                        QStringLiteral("2027-03-16"), QStringLiteral("10:00"),
                        QStringLiteral("11:00"), title});
        };
        // The titles the store shows for that day in work, sorted so the order of reading does not
        // matter.
        const auto shown = [&] {
            const QDateTime start(QDate(2027, 3, 16), QTime(0, 0));
            QStringList titles;
            for (const EMEvent& event :
                 store.events({path + QStringLiteral("/work")}, start, start.addDays(1)))
                titles.append(event.titleString.value_or(QString()));
            titles.sort();
            return titles;
        };
        RUN_OK(khalNew(QStringLiteral("Dentist")));
        // The root was missing when the store started, so an announcement here shows it is now
        // watched.
        QVERIFY2(announcedAs(changed, shown, {QStringLiteral("Dentist")}),
                 qPrintable(shown().join(u',')));
        // A second write shows the watch stays in place after the first announcement.
        RUN_OK(khalNew(QStringLiteral("Standup")));
        QVERIFY2(
            announcedAs(changed, shown, {QStringLiteral("Dentist"), QStringLiteral("Standup")}),
            qPrintable(shown().join(u',')));
        // The events case ends here; the rest is for tasks.
        return;
    }

    const QString config = configHome() + QStringLiteral("/todoman/lists.py");
    writeFile(config, QStringLiteral("path = \"%1/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                     "time_format = \"%H:%M\"\n")
                          .arg(path)
                          .toUtf8());
    const auto todoman = [&config](const QStringList& arguments) {
        return run(QStringLiteral("todoman"),
                   QStringList{QStringLiteral("--config"), config} + arguments);
    };
    QString list;
    QString title;
    // The store makes the default list and adds its first task there.
    if (madeBy == u"store") {
        const auto made = store.defaultCalendarForNewReminders();
        QVERIFY2(made, qPrintable(made.error()));
        list = *made;
        title = QStringLiteral("Reminders");
        QCOMPARE(store.addReminder(QStringLiteral("Buy milk"), list), QString());
    } else {
        list = path + QStringLiteral("/chores");
        title = QStringLiteral("chores");
        QVERIFY(QDir().mkpath(list));
        RUN_OK(todoman(
            {QStringLiteral("new"), QStringLiteral("-l"), title, QStringLiteral("Buy milk")}));
    }
    const auto shown = [&] {
        QStringList titles;
        for (const EMReminder& reminder : store.incompleteReminders(list))
            titles.append(reminder.titleString);
        titles.sort();
        return titles;
    };
    // Whoever made the root, the store announces the first task.
    QVERIFY2(announcedAs(changed, shown, {QStringLiteral("Buy milk")}),
             qPrintable(shown().join(u',')));

    RUN_OK(todoman(
        {QStringLiteral("new"), QStringLiteral("-l"), title, QStringLiteral("Added by todoman")}));
    QVERIFY2(announcedAs(changed, shown,
                         {QStringLiteral("Added by todoman"), QStringLiteral("Buy milk")}),
             qPrintable(shown().join(u',')));
    const Run listed = todoman({QStringLiteral("--porcelain"), QStringLiteral("list")});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.errors));
    QString milk;
    for (const auto& value : QJsonDocument::fromJson(listed.output.toUtf8()).array()) {
        if (value.toObject().value(QStringLiteral("summary")).toString() == u"Buy milk")
            milk = QString::number(value.toObject().value(QStringLiteral("id")).toInt());
    }
    QVERIFY(!milk.isEmpty());
    RUN_OK(todoman({QStringLiteral("done"), milk}));
    QVERIFY2(announcedAs(changed, shown, {QStringLiteral("Added by todoman")}),
             qPrintable(shown().join(u',')));
}

TIRVELLE_TEST_MAIN(TestCalendarInterop)

#include "tst_CalendarInterop.moc"
