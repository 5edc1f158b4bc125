/*
 * Tests a store that reads calendars and reminder lists from folders of iCalendar files, and the
 * editor that rewrites one task's text. The editing tests feed the shared `taskWithExtras` fixture
 * to `ReminderFile::apply` and check the bytes that come back. The store tests build folders in
 * temporary directories and read them back as collections, occurrences in a window, or open
 * reminders. They also write changes through the store, sometimes on a full or read-only file
 * system, and check the returned error and the notification. `FolderUse`, together with the
 * `opendir` and `inotify_add_watch` defined here, counts which thread opens or watches folders
 * under a path. That lets a test show that listing and watching happen off the main thread.
 */
#include "Brannox/Calendar/CalendarEventList.h"
#include "Brannox/Calendar/IcalFolderStore.h"
#include "Brannox/Calendar/ReminderFile.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/FullFilesystem.h"
#include "tests/Support/TestMain.h"
#include "tests/Support/ZoneScope.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <ctime>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using Brannox::CalendarEntityType;
using Brannox::EMCalendar;
using Brannox::EMEvent;
using Brannox::EMReminder;
using Brannox::IcalFolderStore;
using Brannox::ReminderChange;
using Tirvelle::Test::ZoneScope;
namespace ReminderFile = Brannox::ReminderFile;

namespace {

// Turns the readable LF-only fixtures into the CRLF line ends iCalendar uses, so byte comparisons
// against the store's output match; every "\n" is replaced, so text that already has CRLF would
// gain a second CR.
QByteArray crlf(const QByteArray& text)
{
    QByteArray out = text;
    out.replace("\n", "\r\n");
    return out;
}

// A task with what we do not know: an alarm, X- properties and a folded long line.
const QByteArray taskWithExtras = crlf("BEGIN:VCALENDAR\n"
                                       "VERSION:2.0\n"
                                       "PRODID:-//Other//Other//EN\n"
                                       "BEGIN:VTODO\n"
                                       "UID:task-1\n"
                                       "SUMMARY:Water the plants\n"
                                       "X-OTHER-APP;X-PARAM=\"a:b\":keep me\n"
                                       "DESCRIPTION:A long description that goes on and on so "
                                       "that it is folde\n"
                                       " d over two lines\n"
                                       "STATUS:NEEDS-ACTION\n"
                                       "BEGIN:VALARM\n"
                                       "ACTION:DISPLAY\n"
                                       "DESCRIPTION:Reminder\n"
                                       "TRIGGER:-PT15M\n"
                                       "X-ALARM-THING:1\n"
                                       "END:VALARM\n"
                                       "END:VTODO\n"
                                       "END:VCALENDAR\n");

// Splits on LF only, so each line keeps its trailing CR and the last element is the empty tail
// after the final CRLF; comparisons built on it therefore cover line ends too.
QList<QByteArray> linesOf(const QByteArray& file)
{
    return file.split('\n');
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates any missing parent folders first, so fixtures can name files inside list folders
    // that do not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Local times of the test's zone, written as the store returns them.
QString localText(const QDateTime& moment)
{
    // Converts to the process's local zone, which ZoneScope sets to Europe/Berlin where it
    // matters, and drops seconds; for example 09:00Z on 15 March 2027 (CET, +1) becomes
    // "2027-03-15 10:00".
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Where the folders under one path are opened for a listing or a watch, through the C library's
// calls that Qt makes: a stuck mount holds the thread that makes them.
class FolderUse
{
public:
    // The path prefix is kept in the file system's encoding so it compares directly with the raw
    // char* paths the C calls receive.
    explicit FolderUse(const QString& under)
        : m_under(QFile::encodeName(under))
    {
        // Only one instance is active at a time: constructing another replaces this one, and
        // either destructor clears the pointer.
        current = this;
    }
    ~FolderUse() { current = nullptr; }

    // Runs inside the hooked C calls, on whichever thread makes them; null paths, paths outside
    // the prefix, and calls while no instance exists are ignored. The prefix test is bytewise, so
    // a sibling whose name merely starts with the prefix also counts.
    static void note(const char* path)
    {
        FolderUse* use = current;
        if (!use || !path || !QByteArray(path).startsWith(use->m_under))
            return;
        // On Linux the main thread's thread id equals the process id, so this splits calls between
        // the main thread and every other thread.
        ++(::gettid() == ::getpid() ? use->onMainThread : use->elsewhere);
    }

    // Atomic because watcher and worker threads increment these while the test thread reads them.
    std::atomic<int> onMainThread = 0;
    std::atomic<int> elsewhere = 0;

private:
    // Atomic so the hooks can read it from any thread without a lock.
    static inline std::atomic<FolderUse*> current = nullptr;
    const QByteArray m_under;
};

// Looks the symbol up with RTLD_NEXT, that is, the next definition after this executable in lookup
// order, so each wrapper below can forward to the C library's own function.
template<typename Call>
Call realCall(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Exported with default visibility from the test executable, so calls Qt makes to list folders
// resolve here first; the path is noted, then the real call runs unchanged.
extern "C" __attribute__((visibility("default"))) DIR* opendir(const char* name)
{
    // Resolved once; a function-local static is initialised safely even when the first calls come
    // from several threads.
    static const auto real = realCall<DIR* (*)(const char*)>("opendir");
    FolderUse::note(name);
    return real(name);
}

// The same interposition for the watches Qt's file system watcher places, so watching counts as
// folder use as well as listing.
extern "C" __attribute__((visibility("default"))) int inotify_add_watch(int fd, const char* name,
                                                                        uint32_t mask)
{
    static const auto real = realCall<int (*)(int, const char*, uint32_t)>("inotify_add_watch");
    FolderUse::note(name);
    return real(fd, name, mask);
}

// Each slot is one test; a slot ending in _data supplies the rows for the slot of the same name
// without it.
class TestIcalFolderStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editKeepsWhatItDoesNotSet();
    void editSetsAndClearsCompletion();
    void editFoldsAndEscapes_data();
    void editFoldsAndEscapes();
    void editFindsOnlyTheMasterOfItsUid();
    void collectionsTakeTitleColourAndPath();
    void occurrences_data();
    void occurrences();
    void remindersReadCompletionPriorityAndDue();
    void writesAreAtomicAndFollowLinks();
    void writesStayInsideTheLists();
    void aWriteThatFailsSaysWhatWasNotStored_data();
    void aWriteThatFailsSaysWhatWasNotStored();
    void aDefaultListThatCannotBeMadeSaysWhy_data();
    void aDefaultListThatCannotBeMadeSaysWhy();
    void changesByOthersAreAnnounced();
    void specialFilesAreNotRead();
};

void TestIcalFolderStore::editKeepsWhatItDoesNotSet()
{
    // The change gives the task's UID, no new title (so the summary stays), completion set, and
    // the time of the change; that time is written as COMPLETED:20270301T080000Z.
    const auto edited = ReminderFile::apply(
        taskWithExtras, {QStringLiteral("task-1"), std::nullopt, true,
                         QDateTime(QDate(2027, 3, 1), QTime(8, 0), QTimeZone::utc())});
    QVERIFY(edited);
    // Every line we do not set stays, byte for byte and in order.
    QList<QByteArray> kept;
    // Drops the lines an edit may set (status, completion, percentage and the two modification
    // stamps) and compares the rest with the original minus its STATUS line, so any reordering,
    // refolding or loss of the X- lines, the folded description or the alarm fails.
    for (const QByteArray& line : linesOf(*edited)) {
        if (!line.startsWith("STATUS") && !line.startsWith("COMPLETED") &&
            !line.startsWith("PERCENT-COMPLETE") && !line.startsWith("LAST-MODIFIED") &&
            !line.startsWith("DTSTAMP"))
            kept.append(line);
    }
    QList<QByteArray> original;
    for (const QByteArray& line : linesOf(taskWithExtras)) {
        if (!line.startsWith("STATUS"))
            original.append(line);
    }
    QCOMPARE(kept, original);
    // The new properties are the task's, before its alarm.
    const qsizetype alarm = edited->indexOf("BEGIN:VALARM");
    QVERIFY(edited->indexOf("STATUS:COMPLETED\r\n") < alarm);
    QVERIFY(edited->indexOf("COMPLETED:20270301T080000Z\r\n") < alarm);
    QVERIFY(edited->indexOf("PERCENT-COMPLETE:100\r\n") < alarm);
    // Exactly one STATUS: the original NEEDS-ACTION is replaced, not joined by a second one.
    QCOMPARE(edited->count("STATUS:"), 1);
}

void TestIcalFolderStore::editSetsAndClearsCompletion()
{
    const QDateTime now(QDate(2027, 3, 1), QTime(8, 0), QTimeZone::utc());
    const auto done =
        ReminderFile::apply(taskWithExtras, {QStringLiteral("task-1"), {}, true, now});
    QVERIFY(done);
    const QList<EMReminder> read = IcalFolderStore::remindersOfText(*done, QStringLiteral("list"));
    QCOMPARE(read.size(), 1);
    QVERIFY(read.first().isCompleted);

    // Reopening is applied to the completed text, one minute later, to show completion can be
    // undone and not only set.
    const auto reopened =
        ReminderFile::apply(*done, {QStringLiteral("task-1"), {}, false, now.addSecs(60)});
    QVERIFY(reopened);
    // "COMPLETED:" with the colon cannot match "STATUS:COMPLETED", which ends in CR, so this looks
    // only at the completion-time property.
    QVERIFY(!reopened->contains("COMPLETED:"));
    QVERIFY(!reopened->contains("PERCENT-COMPLETE"));
    QVERIFY(reopened->contains("STATUS:NEEDS-ACTION\r\n"));
    QVERIFY(
        !IcalFolderStore::remindersOfText(*reopened, QStringLiteral("list")).first().isCompleted);
}

void TestIcalFolderStore::editFoldsAndEscapes_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("Call the plumber");
    // Comma, semicolon and backslash must be escaped in a text value; the newline row needs the
    // escaped "\n" form.
    QTest::newRow("separators") << QStringLiteral("Milk, eggs; bread\\butter");
    QTest::newRow("new line") << QStringLiteral("Two\nlines");
    // Each repeat is 12 UTF-8 bytes (Ü, ï, ø and é take two each), so 20 repeats make 240 bytes;
    // the summary must be folded several times, and no fold may fall inside a two-byte character.
    QTest::newRow("long, multi-byte") << QStringLiteral("Ünïcødé ").repeated(20);
}

void TestIcalFolderStore::editFoldsAndEscapes()
{
    QFETCH(QString, title);
    const auto edited =
        ReminderFile::apply(taskWithExtras, {QStringLiteral("task-1"), title, std::nullopt,
                                             QDateTime::currentDateTimeUtc()});
    QVERIFY(edited);
    // Covers continuation lines too, which begin with a space after a fold.
    for (const QByteArray& line : linesOf(*edited)) {
        QVERIFY2(line.size() <= 76, line.constData());     // 75 octets and the CR
        QVERIFY(QString::fromUtf8(line).toUtf8() == line); // no character cut in two
    }
    // libical drops blanks at a line's end.
    QCOMPARE(IcalFolderStore::remindersOfText(*edited, QStringLiteral("l")).first().titleString,
             title.trimmed());
}

void TestIcalFolderStore::editFindsOnlyTheMasterOfItsUid()
{
    // UID b appears twice: the first block is an override carrying RECURRENCE-ID, the second is
    // the master with no RECURRENCE-ID, which is the one an edit must change.
    const QByteArray twoTasks =
        crlf("BEGIN:VCALENDAR\n"
             "BEGIN:VTODO\nUID:a\nSUMMARY:A\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:b\nSUMMARY:B\nRECURRENCE-ID:20270101T000000Z\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:b\nSUMMARY:B\nEND:VTODO\n"
             "END:VCALENDAR\n");
    const auto edited =
        ReminderFile::apply(twoTasks, {QStringLiteral("b"), QStringLiteral("Bee"), std::nullopt,
                                       QDateTime::currentDateTimeUtc()});
    QVERIFY(edited);
    QCOMPARE(edited->count("SUMMARY:Bee"), 1);
    // The new summary lies after the last RECURRENCE-ID, which only the master's block follows,
    // and A's summary is untouched.
    QVERIFY(edited->indexOf("SUMMARY:Bee") > edited->lastIndexOf("RECURRENCE-ID"));
    QVERIFY(edited->contains("SUMMARY:A\r\n"));
    // A UID absent from the text gives an empty result instead of an edited copy.
    QVERIFY(!ReminderFile::apply(twoTasks, {QStringLiteral("c"), QStringLiteral("C"), {}, {}}));
}

void TestIcalFolderStore::collectionsTakeTitleColourAndPath()
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("work"));
    QDir(root.path()).mkpath(QStringLiteral("home"));
    writeFile(root.filePath(QStringLiteral("work/displayname")), "Work things\n");
    writeFile(root.filePath(QStringLiteral("work/color")), "#3a7bd5\n");
    writeFile(root.filePath(QStringLiteral("home/color")), "not a colour\n");
    // The second argument names where a default reminders list is created (see
    // aDefaultListThatCannotBeMadeSaysWhy); here both are the root.
    IcalFolderStore store(root.path(), root.path());
    const QList<EMCalendar> calendars = store.calendars(CalendarEntityType::event);
    // "home" comes first; with no displayname its folder name is its title, and a colour file that
    // does not parse leaves the colour invalid.
    QCOMPARE(calendars.size(), 2);
    QCOMPARE(calendars.at(0).title, QStringLiteral("home"));
    QVERIFY(!calendars.at(0).calendarColor.isValid());
    QCOMPARE(calendars.at(1).title, QStringLiteral("Work things"));
    QCOMPARE(calendars.at(1).calendarColor, QColor(QStringLiteral("#3a7bd5")));
    // A collection's identifier is its folder's cleaned path; the write tests build identifiers
    // the same way.
    QCOMPARE(calendars.at(1).calendarIdentifier,
             QDir::cleanPath(root.filePath(QStringLiteral("work"))));
    // The same identifiers on every reading.
    QCOMPARE(store.calendars(CalendarEntityType::event), calendars);
}

void TestIcalFolderStore::occurrences_data()
{
    QTest::addColumn<QByteArray>("events");
    // The window is 14 March to 14 April 2027, local midnight in Berlin. Rows are listed in the
    // order the store returns them, sorted by start time.
    QTest::addColumn<QStringList>("expected"); // "start|end|title|allDay" in Europe/Berlin

    const QByteArray weekly = "BEGIN:VEVENT\nUID:w\nSUMMARY:Standup\n"
                              "DTSTART;TZID=Europe/Berlin:20270314T100000\n"
                              "DTEND;TZID=Europe/Berlin:20270314T110000\n"
                              "RRULE:FREQ=WEEKLY;COUNT=5\n"
                              "EXDATE;TZID=Europe/Berlin:20270321T100000\n"
                              "END:VEVENT\n"
                              "BEGIN:VEVENT\nUID:w\nSUMMARY:Standup moved\n"
                              "RECURRENCE-ID;TZID=Europe/Berlin:20270404T100000\n"
                              "DTSTART;TZID=Europe/Berlin:20270405T120000\n"
                              "DTEND;TZID=Europe/Berlin:20270405T130000\n"
                              "END:VEVENT\n";
    // Across the change to summer time on 28 March: still 10:00 local.
    QTest::newRow("weekly, exception, override, DST")
        << weekly
        << QStringList{"2027-03-14 10:00|2027-03-14 11:00|Standup|0",
                       "2027-03-28 10:00|2027-03-28 11:00|Standup|0",
                       "2027-04-05 12:00|2027-04-05 13:00|Standup moved|0",
                       "2027-04-11 10:00|2027-04-11 11:00|Standup|0"};
    QTest::newRow("all-day and multi-day")
        << QByteArray(
               "BEGIN:VEVENT\nUID:a\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20270315\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:b\nSUMMARY:Trip\nDTSTART;VALUE=DATE:20270316\n"
               "DTEND;VALUE=DATE:20270319\nEND:VEVENT\n")
        << QStringList{"2027-03-15 00:00|2027-03-16 00:00|Holiday|1",
                       "2027-03-16 00:00|2027-03-19 00:00|Trip|1"};
    QTest::newRow("UTC, floating and a day-long duration across DST")
        << QByteArray("BEGIN:VEVENT\nUID:u\nSUMMARY:Call\nDTSTART:20270315T090000Z\n"
                      "DURATION:PT30M\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:f\nSUMMARY:Floating\nDTSTART:20270327T220000\n"
                      "DURATION:P1D\nEND:VEVENT\n")
        << QStringList{"2027-03-15 10:00|2027-03-15 10:30|Call|0",
                       "2027-03-27 22:00|2027-03-28 22:00|Floating|0"};
    QTest::newRow("outside the window")
        << QByteArray("BEGIN:VEVENT\nUID:o\nSUMMARY:Old\nDTSTART:20270101T090000Z\n"
                      "DTEND:20270101T100000Z\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:d\nSUMMARY:Daily\nDTSTART;VALUE=DATE:20200101\n"
                      "RRULE:FREQ=DAILY;UNTIL=20270314\nEND:VEVENT\n")
        << QStringList{"2027-03-14 00:00|2027-03-15 00:00|Daily|1"};
    QTest::newRow("a zone only the file describes")
        << QByteArray(
               "BEGIN:VTIMEZONE\nTZID:Custom Zone\nBEGIN:STANDARD\n"
               "DTSTART:19700101T000000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0300\n"
               "END:STANDARD\nEND:VTIMEZONE\n"
               "BEGIN:VEVENT\nUID:z\nSUMMARY:Zoned\nDTSTART;TZID=Custom Zone:20270320T120000\n"
               "DTEND;TZID=Custom Zone:20270320T130000\nEND:VEVENT\n")
        << QStringList{"2027-03-20 10:00|2027-03-20 11:00|Zoned|0"};
    // Extra dates alone (a date-time, a period, one also in the rule's set), and two rules.
    QTest::newRow("extra dates and two rules")
        << QByteArray("BEGIN:VEVENT\nUID:r\nSUMMARY:Extra\n"
                      "DTSTART;TZID=Europe/Berlin:20270315T100000\n"
                      "DTEND;TZID=Europe/Berlin:20270315T110000\n"
                      "RDATE;TZID=Europe/Berlin:20270320T120000,20270315T100000\n"
                      "RDATE;VALUE=PERIOD:20270401T080000Z/PT2H\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:t\nSUMMARY:Twice\n"
                      "DTSTART;TZID=Europe/Berlin:20270315T080000\nDURATION:PT30M\n"
                      "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=2\nRRULE:FREQ=WEEKLY;BYDAY=TH;COUNT=1\n"
                      "RDATE;TZID=Europe/Berlin:20270322T080000\nEND:VEVENT\n")
        << QStringList{"2027-03-15 08:00|2027-03-15 08:30|Twice|0",
                       "2027-03-15 10:00|2027-03-15 11:00|Extra|0",
                       "2027-03-18 08:00|2027-03-18 08:30|Twice|0",
                       "2027-03-20 12:00|2027-03-20 13:00|Extra|0",
                       "2027-03-22 08:00|2027-03-22 08:30|Twice|0",
                       "2027-04-01 10:00|2027-04-01 12:00|Extra|0"};
    // Series begun long ago still reach the window; the UTC end is 04:00 in Berlin.
    QTest::newRow("hourly since 2014, daily since 1700")
        << QByteArray("BEGIN:VEVENT\nUID:h\nSUMMARY:Hourly\n"
                      "DTSTART;TZID=Europe/Berlin:20140101T000000\nDURATION:PT15M\n"
                      "RRULE:FREQ=HOURLY;UNTIL=20270314T030000Z\n"
                      "EXDATE;TZID=Europe/Berlin:20270314T020000\nEND:VEVENT\n"
                      "BEGIN:VEVENT\nUID:d\nSUMMARY:Old\nDTSTART;VALUE=DATE:17000101\n"
                      "RRULE:FREQ=DAILY;UNTIL=20270314\nEND:VEVENT\n")
        << QStringList{"2027-03-14 00:00|2027-03-15 00:00|Old|1",
                       "2027-03-14 00:00|2027-03-14 00:15|Hourly|0",
                       "2027-03-14 01:00|2027-03-14 01:15|Hourly|0",
                       "2027-03-14 03:00|2027-03-14 03:15|Hourly|0",
                       "2027-03-14 04:00|2027-03-14 04:15|Hourly|0"};
    // The user's clock skips 02:30 that day: read with the offset from before the change (as
    // python's zoneinfo does for fold 0), it is 03:30 summer time.
    QTest::newRow("floating in the gap")
        << QByteArray("BEGIN:VEVENT\nUID:g\nSUMMARY:Gap\nDTSTART:20270328T023000\n"
                      "DURATION:PT45M\nEND:VEVENT\n")
        << QStringList{"2027-03-28 03:30|2027-03-28 04:15|Gap|0"};
}

void TestIcalFolderStore::occurrences()
{
    QFETCH(QByteArray, events);
    QFETCH(QStringList, expected);
    // Sets the process's local zone to Berlin for this scope, so floating times are read, and
    // localText writes, in Berlin time.
    const ZoneScope berlin("Europe/Berlin");
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("cal/item.ics")),
              crlf("BEGIN:VCALENDAR\nVERSION:2.0\n" + events + "END:VCALENDAR\n"));
    IcalFolderStore store(root.path(), root.path());
    const QString id = QDir::cleanPath(root.filePath(QStringLiteral("cal")));
    // The date-time has no zone, so it is local, and the window is one calendar month from local
    // midnight.
    const QDateTime start(QDate(2027, 3, 14), QTime(0, 0));
    const QList<EMEvent> found = store.events({id}, start, start.addMonths(1));
    QStringList texts;
    for (const EMEvent& event : found) {
        texts.append(localText(event.startDate) + u'|' + localText(event.endDate) + u'|' +
                     event.titleString.value_or(QString()) + u'|' +
                     QString::number(int(event.isAllDay)));
        // Each occurrence carries the collection its file lies in.
        QCOMPARE(event.calendar.calendarIdentifier, id);
    }
    QCOMPARE(texts, expected);
    // Every occurrence has an identity of its own.
    QStringList ids;
    for (const EMEvent& event : found)
        ids.append(event.id);
    ids.removeDuplicates();
    QCOMPARE(ids.size(), found.size());
}

void TestIcalFolderStore::remindersReadCompletionPriorityAndDue()
{
    const ZoneScope berlin("Europe/Berlin");
    const QByteArray tasks =
        crlf("BEGIN:VCALENDAR\n"
             "BEGIN:VTODO\nUID:1\nSUMMARY:Open\nPRIORITY:1\n"
             "DUE:20270320T083000Z\nDESCRIPTION:Notes here\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:2\nSUMMARY:Done\nCOMPLETED:20270301T000000Z\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:3\nSUMMARY:Cancelled\nSTATUS:CANCELLED\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:4\nSTATUS:COMPLETED\nEND:VTODO\n"
             "BEGIN:VTODO\nUID:5\nDUE;VALUE=DATE:20270321\nPRIORITY:3\nEND:VTODO\n"
             "END:VCALENDAR\n");
    const QList<EMReminder> read = IcalFolderStore::remindersOfText(tasks, QStringLiteral("l"));
    QCOMPARE(read.size(), 5);
    QCOMPARE(read.at(0).titleString, QStringLiteral("Open"));
    QVERIFY(!read.at(0).isCompleted);
    // PRIORITY:1 maps to three marks.
    QCOMPARE(read.at(0).priorityString(), std::optional<QString>(QStringLiteral("!!!")));
    QCOMPARE(read.at(0).notes, std::optional<QString>(QStringLiteral("Notes here")));
    QCOMPARE(read.at(0).due->date, QDate(2027, 3, 20));
    // A due time in UTC is given in local time: 08:30Z on 20 March is 09:30 CET.
    QCOMPARE(read.at(0).due->time, std::optional<QTime>(QTime(9, 30)));
    // A COMPLETED property alone, STATUS:CANCELLED and STATUS:COMPLETED each count as completed.
    QVERIFY(read.at(1).isCompleted);
    QVERIFY(read.at(2).isCompleted);
    QVERIFY(read.at(3).isCompleted);
    // With no SUMMARY the title is an empty string.
    QCOMPARE(read.at(3).titleString, QString());
    QCOMPARE(read.at(4).due->date, QDate(2027, 3, 21));
    // A date-only DUE keeps its date and has no time.
    QVERIFY(!read.at(4).due->time);
    // 3 is high too (iCalendar's 1-4).
    QCOMPARE(read.at(4).priorityString(), std::optional<QString>(QStringLiteral("!!!")));
}

void TestIcalFolderStore::writesAreAtomicAndFollowLinks()
{
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("task-1.ics"));
    writeFile(target, taskWithExtras);
    // Owner-only permissions, so a rewrite that did not carry them over would leave group or other
    // read bits set.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir(root.path()).mkpath(QStringLiteral("list"));
    const QString link = root.filePath(QStringLiteral("list/task-1.ics"));
    // The list holds only a symbolic link to a file elsewhere; the write must go through it to the
    // target without replacing the link.
    QVERIFY(QFile::link(target, link));
    IcalFolderStore store(root.path(), root.path());
    const QString id = QDir::cleanPath(root.filePath(QStringLiteral("list")));
    // The change gives UID, list, unchanged title and completion; an empty string means success,
    // and any error comes back as text.
    QCOMPARE(store.writeReminder(ReminderChange{QStringLiteral("task-1"), id,
                                                QStringLiteral("Water the plants"), true}),
             QString());
    // The link still names the file, which now holds the completion, with its permissions.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readFile(target).contains("STATUS:COMPLETED"));
    // The group and other read bits are still clear: the rewritten file keeps the target's
    // owner-only permissions.
    QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(store.incompleteReminders(id).size(), 0);
    // No temporary file is left beside it.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files).size(), 1);

    // An unchanged task keeps its file untouched.
    const QByteArray before = readFile(target);
    // The same change again must leave the bytes, including the modification stamps, exactly as
    // they were.
    QCOMPARE(store.writeReminder(ReminderChange{QStringLiteral("task-1"), id,
                                                QStringLiteral("Water the plants"), true}),
             QString());
    QCOMPARE(readFile(target), before);

    // Adding also returns an empty string on success; the new file is named after the new
    // reminder's id with ".ics".
    QCOMPARE(store.addReminder(QStringLiteral("New one"), id), QString());
    const QStringList files = QDir(id).entryList({QStringLiteral("*.ics")}, QDir::Files);
    QCOMPARE(files.size(), 2);
    const QList<EMReminder> open = store.incompleteReminders(id);
    // Only the new reminder is open, since task-1 was completed above.
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().titleString, QStringLiteral("New one"));
    QVERIFY(files.contains(open.first().id + QStringLiteral(".ics")));
}

// A change written on a full or read-only file system (a real tmpfs): the write fails and says
// why, the task's file keeps its old bytes and nothing new appears, the list reads as before, and
// the user is told which change was not stored and that it can be made again; nothing promises a
// retry, since none comes. Once there is room, the same change is written.
void TestIcalFolderStore::aWriteThatFailsSaysWhatWasNotStored_data()
{
    QTest::addColumn<bool>("readOnly");
    // A new reminder's title, or none for the change.
    QTest::addColumn<QString>("added");
    QTest::addColumn<ReminderChange>("change");
    QTest::addColumn<QString>("why");
    // What the user is told, {why} standing for the error.
    QTest::addColumn<QString>("told");
    // No list identifier yet: the test fills it in once the temporary file system's path is known.
    const ReminderChange tick{
        QStringLiteral("task-1"), {}, QStringLiteral("Water the plants"), true};
    const ReminderChange rename{
        QStringLiteral("task-1"), {}, QStringLiteral("Water 50%1 more"), false};
    const QString full = QStringLiteral("No space left on device");
    const QString ticked = QStringLiteral(
        "Ticking off \"Water the plants\" was not stored: {why}. The list shows it as before; "
        "tick it again once there is room and the file can be written.");
    const QString made = QStringLiteral(
        "The new reminder \"Buy 2%2 milk\" was not stored: {why}. The list shows the reminders "
        "as before; add it again once there is room and the file can be written.");
    QTest::newRow("tick on a full disk") << false << QString() << tick << full << ticked;
    QTest::newRow("rename on a full disk")
        << false << QString() << rename << full
        << QStringLiteral("Renaming \"Water the plants\" to \"Water 50%1 more\" was not stored: "
                          "{why}. The list shows it as before; rename it again once there is "
                          "room and the file can be written.");
    QTest::newRow("tick and rename on a full disk")
        << false << QString() << ReminderChange{tick.id, {}, rename.titleString, true} << full
        << QStringLiteral("Renaming \"Water the plants\" to \"Water 50%1 more\" and ticking it "
                          "off was not stored: {why}. The list shows it as before; do both "
                          "again once there is room and the file can be written.");
    QTest::newRow("add on a full disk")
        << false << QStringLiteral("Buy 2%2 milk") << ReminderChange{} << full << made;
    // The tick and add paths report a read-only file system with different texts, so each row
    // checks only the part its path returns.
    QTest::newRow("tick on a read-only file system")
        << true << QString() << tick << QStringLiteral("not writable") << ticked;
    QTest::newRow("add on a read-only file system")
        << true << QStringLiteral("Buy 2%2 milk") << ReminderChange{}
        << QStringLiteral("Read-only file system") << made;
}

void TestIcalFolderStore::aWriteThatFailsSaysWhatWasNotStored()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, added);
    QFETCH(ReminderChange, change);
    QFETCH(QString, why);
    QFETCH(QString, told);
    // Skipped where the helper cannot provide its own file system; the reason is reported.
    Tirvelle::Test::FullFilesystem disk;
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(disk.error()));
    Tirvelle::Test::FakeNotificationCenter notices;
    // Notifications go to a fake installed on the shared context, so the body and title can be
    // checked; it is removed again below.
    Brannox::WidgetsContext::shared().setNotificationCenter(&notices);
    QVERIFY(QDir(disk.path()).mkpath(QStringLiteral("list")));
    const QString file = disk.filePath(QStringLiteral("list/task-1.ics"));
    writeFile(file, taskWithExtras);
    IcalFolderStore store(disk.path(), disk.path());
    const QString id = QDir::cleanPath(disk.filePath(QStringLiteral("list")));
    change.calendarIdentifier = id;
    auto write = [&] {
        return added.isEmpty() ? store.writeReminder(change) : store.addReminder(added, id);
    };
    // Read before the disk is filled, to compare with the list after the failed write.
    const QList<EMReminder> before = store.incompleteReminders(id);
    if (readOnly)
        QVERIFY(disk.makeReadOnly());
    else
        disk.fill();
    const QString error = write();
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(readFile(file), taskWithExtras);
    // Hidden entries are listed too, so a leftover temporary file, even a dot-file, would show up
    // beside the task.
    QCOMPARE(QDir(id).entryList(QDir::Files | QDir::Hidden), QStringList{"task-1.ics"});
    QCOMPARE(store.incompleteReminders(id), before);
    QCOMPARE(notices.added.size(), 1);
    // The expected body's {why} is replaced with the exact error returned; replace changes the
    // local copy in place.
    QCOMPARE(notices.added.first().content.body, told.replace(u"{why}"_qs, error));
    QCOMPARE(notices.added.first().content.title, QStringLiteral("Reminder not saved"));
    Brannox::WidgetsContext::shared().setNotificationCenter(nullptr);
    if (readOnly)
        return;

    // Made again once there is room, the change is stored.
    disk.empty();
    QCOMPARE(write(), QString());
    // The open count after the retry: a tick removes one, a rename changes none, an add adds one;
    // for example the tick row goes from 1 open to 0.
    QCOMPARE(store.incompleteReminders(id).size(),
             before.size() + (added.isEmpty() ? (change.isCompleted ? -1 : 0) : 1));
}

void TestIcalFolderStore::writesStayInsideTheLists()
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("list"));
    IcalFolderStore store(root.path(), root.path());
    // An identifier that names no list of the root is refused, also one that climbs out.
    QVERIFY(!store.addReminder(QStringLiteral("x"), root.path()).isEmpty());
    QVERIFY(!store.addReminder(QStringLiteral("x"), root.filePath(QStringLiteral("list/../..")))
                 .isEmpty());
    // A UID with "../" would name a file outside the list, so the write is refused.
    QVERIFY(!store
                 .writeReminder({QStringLiteral("../x"), root.filePath(QStringLiteral("list")),
                                 QStringLiteral("x"), true})
                 .isEmpty());
    // Nothing was created in the root by any of the three refused writes.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files).size(), 0);
}

void TestIcalFolderStore::aDefaultListThatCannotBeMadeSaysWhy_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("why");
    QTest::newRow("full disk") << false << QStringLiteral("No space left on device");
    QTest::newRow("read-only file system") << true << QStringLiteral("Read-only file system");
}

// No list is left half made, and the answer says where and why.
void TestIcalFolderStore::aDefaultListThatCannotBeMadeSaysWhy()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, why);
    Tirvelle::Test::FullFilesystem disk;
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(disk.error()));
    const QString tasks = disk.filePath(QStringLiteral("tasks"));
    QVERIFY(QDir().mkpath(tasks));
    // The second argument is where the default reminders list is to be made.
    IcalFolderStore store(disk.path(), tasks);
    if (readOnly)
        QVERIFY(disk.makeReadOnly());
    else
        disk.fill();
    const auto list = store.defaultCalendarForNewReminders();
    QVERIFY(!list);
    QVERIFY2(list.error().contains(why) && list.error().contains(tasks), qPrintable(list.error()));
    // A failed creation leaves no reminder list visible.
    QVERIFY(store.calendars(CalendarEntityType::reminder).isEmpty());
    // The tasks folder is still empty, hidden entries included, so nothing is left half made.
    QCOMPARE(QDir(tasks).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    if (readOnly)
        return;

    // Once there is room it is made.
    disk.empty();
    const auto made = store.defaultCalendarForNewReminders();
    QVERIFY2(made, qPrintable(made.error()));
    // Once made, the default list is the "reminders" folder under the tasks path, titled
    // "Reminders".
    QCOMPARE(*made, QDir::cleanPath(tasks + QStringLiteral("/reminders")));
    QCOMPARE(store.calendars(CalendarEntityType::reminder).first().title,
             QStringLiteral("Reminders"));
}

// The folders are listed and watched off the UI thread: at the start, after a change and for
// new roots. Each watch is announced once it is in place, so nothing before it goes unread.
void TestIcalFolderStore::changesByOthersAreAnnounced()
{
    QTemporaryDir base;
    const QDir root(base.filePath(QStringLiteral("root")));
    const QDir other(base.filePath(QStringLiteral("other")));
    QVERIFY(root.mkpath(QStringLiteral("list")));
    QVERIFY(other.mkpath(QStringLiteral("moved")));
    // Watching the shared base covers both the first roots and the ones set later.
    FolderUse use(base.path());
    IcalFolderStore store(root.path(), root.path());
    QSignalSpy changed(&store, &Brannox::EventStore::changed);
    // The first announcement comes only after the initial listing and watches are in place, so the
    // writes that follow are seen.
    QVERIFY(changed.wait(5000));
    changed.clear();
    writeFile(root.filePath(QStringLiteral("list/other.ics")), taskWithExtras);
    QVERIFY(changed.wait(5000));
    // A new list is watched too.
    changed.clear();
    // A folder created after the start must be listed and watched before a write inside it can be
    // announced.
    QDir(root.path()).mkpath(QStringLiteral("second"));
    QVERIFY(changed.wait(5000));
    changed.clear();
    writeFile(root.filePath(QStringLiteral("second/x.ics")), taskWithExtras);
    QVERIFY(changed.wait(5000));
    // Other roots: announced once their lists are watched.
    store.setRoots(other.path(), other.path());
    QVERIFY(changed.wait(5000));
    changed.clear();
    writeFile(other.filePath(QStringLiteral("moved/x.ics")), taskWithExtras);
    QVERIFY(changed.wait(5000));

    // No folder under the base was opened or watched from the main thread, and at least one call
    // came from another thread.
    QCOMPARE(use.onMainThread.load(), 0);
    QVERIFY(use.elsewhere.load() > 0);
}

// What a folder may hold besides files: a title or an item linked to an endless device, a FIFO
// nobody writes to. None is read (they hung the app or filled its memory); the rest shows.
void TestIcalFolderStore::specialFilesAreNotRead()
{
    QTemporaryDir root;
    const QString zero = root.filePath(QStringLiteral("zero"));
    const QString fifo = root.filePath(QStringLiteral("fifo"));
    writeFile(zero + QStringLiteral("/real.ics"),
              crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nSUMMARY:Real\n"
                   "DTSTART:20270315T090000Z\nDURATION:PT1H\nEND:VEVENT\nEND:VCALENDAR\n"));
    // /dev/zero never ends, so reading it as a title or an item would not finish.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero + QStringLiteral("/displayname")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero + QStringLiteral("/endless.ics")));
    QVERIFY(QDir().mkpath(fifo));
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo + QStringLiteral("/displayname")).constData(), 0600),
             0);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo + QStringLiteral("/color")).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo + QStringLiteral("/waits.ics")).constData(), 0600), 0);

    IcalFolderStore store(root.path(), root.path());
    // On a thread of its own, so a hang fails the test instead of stopping it.
    QFuture<QStringList> read = QtConcurrent::run([&store] {
        QStringList shown;
        QStringList ids;
        for (const EMCalendar& calendar : store.calendars(CalendarEntityType::event)) {
            shown.append(calendar.title);
            ids.append(calendar.calendarIdentifier);
        }
        const QDateTime start(QDate(2027, 3, 14), QTime(0, 0), QTimeZone::utc());
        for (const EMEvent& event : store.events(ids, start, start.addMonths(1)))
            shown.append(event.titleString.value_or(QString()));
        // The lists sort as "fifo" then "zero", so index 0 is the FIFO folder; value returns an
        // empty identifier if no list was found.
        shown.append(QString::number(store.incompleteReminders(ids.value(0)).size()));
        return shown;
    });
    // Polls for up to ten seconds; a read stuck on a FIFO or /dev/zero fails here.
    QTRY_VERIFY_WITH_TIMEOUT(read.isFinished(), 10000);
    // Both titles fall back to folder names since no displayname was read, "Real" is the only
    // event shown, and the FIFO list has no open reminders.
    QCOMPARE(read.result(), (QStringList{QStringLiteral("fifo"), QStringLiteral("zero"),
                                         QStringLiteral("Real"), QStringLiteral("0")}));
}

TIRVELLE_TEST_MAIN(TestIcalFolderStore)

#include "tst_IcalFolderStore.moc"
