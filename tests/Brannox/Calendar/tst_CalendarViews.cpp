/*
 * Tests the calendar and reminder view models: the month grid of CalendarMonth, how
 * CalendarEventList splits events into days and groups them, and the due texts and delayed
 * completion writes of ReminderList. Month grids and Berlin day ranges are checked against a
 * Python helper script that receives JSON and answers in JSON (askPython); other cases are checked
 * against fixed rows. Tests that use the shared event managers install a FakeEventStore, grant
 * access through a stored user default and reload the calendars. Timer-driven tests make a
 * ManualClock the shared clock, so timers move only when the test advances it.
 */
#include "Brannox/Calendar/CalendarEventList.h"
#include "Brannox/Calendar/CalendarMonth.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/ReminderList.h"
#include "Brannox/Foundation/UserDefault.h"
#include "tests/Brannox/Calendar/FakeEventStore.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"
#include "tests/Support/ZoneScope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

#include <ctime>

using Brannox::CalendarEventList;
using Brannox::CalendarMonth;
using Brannox::CalendarWidget;
using Brannox::EMEvent;
using Brannox::EMReminder;
using Brannox::EventManager;
using Brannox::ReminderDue;
using Brannox::ReminderList;
using Brannox::RemindersWidget;
using Tirvelle::Test::FakeEventStore;
using Tirvelle::Test::InstalledEventStore;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using Tirvelle::Test::testCalendar;
using Tirvelle::Test::ZoneScope;
using namespace std::chrono_literals;

// Registers ReminderDue with the meta-type system so it can be a QTest data column read back with
// QFETCH.
Q_DECLARE_METATYPE(Brannox::ReminderDue)

namespace {

// Id and title both take the given title, so events built here are told apart by title; every one
// lies in calendar "A", the calendar listStore also offers.
EMEvent makeEvent(const QString& title, const QDateTime& start, const QDateTime& end,
                  bool allDay = false)
{
    EMEvent e;
    e.id = title;
    e.titleString = title;
    e.startDate = start;
    e.endDate = end;
    e.isAllDay = allDay;
    e.calendar = testCalendar(QStringLiteral("A"), QStringLiteral("Work"));
    return e;
}

// All dates fall in 2027, and no zone is given, so the time is local time and its meaning follows
// the ZoneScope in force; at(3, 15, 9) is Monday 15 March at 09:00.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

// Stores "authorized" under the access key that matches the manager's kind, then reloads so the
// manager reads it. A failing QVERIFY here returns only from this helper, not from the calling
// test.
void grant(EventManager& manager)
{
    Brannox::UserDefault<int>(manager.isReminders() ? QString(EventManager::remindersAccessKey)
                                                    : QString(EventManager::calendarsAccessKey),
                              0)
        .setValue(EventManager::authorized);
    QVERIFY(Tirvelle::Test::reloadCalendars(manager));
}

// Store with event calendar "A" (Work), reminder list "L" (Chores) and two reminders, "One" and
// "Two", in list L, in that order.
std::shared_ptr<FakeEventStore> listStore()
{
    auto store = std::make_shared<FakeEventStore>();
    store->eventCalendars = {testCalendar(QStringLiteral("A"), QStringLiteral("Work"))};
    store->reminderLists = {testCalendar(QStringLiteral("L"), QStringLiteral("Chores"))};
    QList<EMReminder> reminders;
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two")})
        reminders.append(EMReminder{title, title, false, {}, 0, {}, QStringLiteral("L")});
    store->setReminders(reminders);
    return store;
}

} // namespace

// QTest runs each private slot as a test function; a slot ending in _data supplies rows to the
// slot of the same name, and cleanup runs after each test function.
class TestCalendarViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void monthGridAgainstPython();
    void monthGridCounts_data();
    void monthGridCounts();
    void weekendsOfLocales_data();
    void weekendsOfLocales();
    void weekdayLettersStartOnTheFirstWeekday();
    void todayNumberTone();
    void dayRangesAgainstZoneinfo();
    void groupingAndTimes();
    void refreshesOnlyWhileShown();
    void staleFetchesAreDropped();
    void dueTexts_data();
    void dueTexts();
    void tickIsCommittedThreeSecondsLater();
    void untickWithinTheWaitWritesNothing();
    void addAndRename();
};

// Removes both access keys and reloads both shared managers so that no test inherits access
// granted by an earlier one.
void TestCalendarViews::cleanup()
{
    Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsAccessKey));
    Brannox::UserDefaults::standard().removeObject(QString(EventManager::remindersAccessKey));
    QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedEvents()));
    QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedReminders()));
}

// 5 years × 12 months × 7 first weekdays makes 420 cases, sent in one request; `asked` keeps them
// in the same order as the JSON so that index i pairs each case with its answer.
void TestCalendarViews::monthGridAgainstPython()
{
    QJsonArray months;
    QList<std::tuple<int, int, int>> asked;
    for (int year = 2024; year <= 2028; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int first = 1; first <= 7; ++first) {
                months.append(QJsonArray{year, month, first});
                asked.append({year, month, first});
            }
        }
    }
    QString error;
    // Only the "months" part is wanted here, so "ranges" is sent empty.
    const auto answer = Tirvelle::Test::askPython(
        {Tirvelle::Test::testSourceDir("tests/Brannox/Calendar/calendar_oracle.py")},
        QJsonDocument(QJsonObject{{"months", months}, {"ranges", QJsonArray{}}}), &error);
    QVERIFY2(answer, qPrintable(error));
    const QJsonArray expected = answer->object().value(QStringLiteral("months")).toArray();
    QCOMPARE(expected.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const auto [year, month, first] = asked.at(i);
        // The 15th is passed to show that any day of the month selects the whole month.
        const QList<QDate> days = CalendarMonth::monthDays(QDate(year, month, 15), first);
        const QJsonArray want = expected.at(i).toArray();
        // Only the first date and the count come from Python; the loop below checks that each date
        // is the day after the one before, which together fix the whole list.
        QCOMPARE(days.first().toString(Qt::ISODate), want.at(0).toString());
        QCOMPARE(days.size(), want.at(1).toInt());
        for (qsizetype d = 1; d < days.size(); ++d)
            QCOMPARE(days.at(d - 1).daysTo(days.at(d)), 1);
    }
}

// The firstWeekday column counts from Sunday as 1, so 2 puts Monday first; December 2027 begins on
// a Wednesday, the fourth day when Sunday comes first.
void TestCalendarViews::monthGridCounts_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<int>("count");
    // 31 days starting on the week's fourth day: five rows and one date more.
    QTest::newRow("31 days, fourth day") << QDate(2027, 12, 1) << 1 << 36;
    // Starting on the week's sixth or seventh day: six rows.
    QTest::newRow("31 days, sixth day") << QDate(2027, 10, 1) << 1 << 42;
    QTest::newRow("31 days, seventh day") << QDate(2028, 1, 1) << 1 << 42;
    // February of 28 days starting on the first weekday.
    QTest::newRow("28 days from the first weekday") << QDate(2026, 2, 1) << 1 << 29;
    QTest::newRow("the same, Monday first") << QDate(2027, 2, 1) << 2 << 29;
}

void TestCalendarViews::monthGridCounts()
{
    QFETCH(QDate, month);
    QFETCH(int, firstWeekday);
    QFETCH(int, count);
    QCOMPARE(CalendarMonth::monthDays(month, firstWeekday).size(), count);
}

void TestCalendarViews::weekendsOfLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<int>>("weekend"); // 1 = Sunday
    QTest::newRow("en_US") << QStringLiteral("en_US") << QList<int>{1, 7};
    QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8") << QList<int>{1, 7};
    // Friday and Saturday.
    QTest::newRow("he_IL") << QStringLiteral("he_IL") << QList<int>{6, 7};
    QTest::newRow("C") << QStringLiteral("C") << QList<int>{1, 7};
}

void TestCalendarViews::weekendsOfLocales()
{
    QFETCH(QString, locale);
    QFETCH(QList<int>, weekend);
    // The weekend comes back unordered, so it is sorted before being compared with the ascending
    // row.
    QList<int> found = CalendarMonth::weekendDays(locale).values();
    std::ranges::sort(found);
    QCOMPARE(found, weekend);

    // The day numbers follow the locale's weekend; the letters stay on Saturday and Sunday.
    CalendarMonth month;
    month.setLocale(locale);
    // "Today" selects the month shown, here March 2027.
    month.setToday(QDateTime(QDate(2027, 3, 10), QTime(12, 0)));
    for (const QVariant& entry : month.days()) {
        const QVariantMap day = entry.toMap();
        // Qt numbers Monday 1 to Sunday 7; `% 7 + 1` turns that into the Sunday-first numbering of
        // the rows: Sunday 7 → 1, Monday 1 → 2, Saturday 6 → 7.
        const int number = day.value(QStringLiteral("date")).toDate().dayOfWeek() % 7 + 1;
        QCOMPARE(day.value(QStringLiteral("isWeekend")).toBool(), weekend.contains(number));
    }
}

void TestCalendarViews::weekdayLettersStartOnTheFirstWeekday()
{
    CalendarMonth month;
    month.setLocale(QStringLiteral("de_DE"));
    // A German locale starts the week on Monday, so the last two columns are Saturday and Sunday.
    QCOMPARE(month.weekdayLetters().first(), QStringLiteral("M"));
    QCOMPARE(month.weekendLetterColumns(),
             (QVariantList{false, false, false, false, false, true, true}));
    month.setLocale(QStringLiteral("en_US"));
    // With Sunday first, the weekend columns sit at both ends of the row.
    QCOMPARE(month.weekdayLetters().first(), QStringLiteral("S"));
    QCOMPARE(month.weekendLetterColumns(),
             (QVariantList{true, false, false, false, false, false, true}));
    month.setToday(QDateTime(QDate(2027, 3, 10), QTime(12, 0)));
    QCOMPARE(month.monthName(), QStringLiteral("March"));
    QCOMPARE(month.yearText(), QStringLiteral("2027"));
    const QVariantList days = month.days();
    // March 2027 begins on a Monday, so a Sunday-first grid opens on the Sunday before it, a date
    // outside the month.
    QCOMPARE(days.size(), 36);
    QVERIFY(!days.first().toMap().value(QStringLiteral("inMonth")).toBool());
}

void TestCalendarViews::todayNumberTone()
{
    // A light background takes black digits, a dark one white, and this saturated blue takes the
    // text tone.
    QCOMPARE(CalendarMonth::todayNumberTone(QColor(250, 250, 250)), CalendarMonth::Tone::black);
    QCOMPARE(CalendarMonth::todayNumberTone(QColor(10, 10, 10)), CalendarMonth::Tone::white);
    QCOMPARE(CalendarMonth::todayNumberTone(QColor(0, 122, 255)), CalendarMonth::Tone::text);
}

// ZoneScope makes Berlin the local zone for this test, so at() times are Berlin times and day
// boundaries follow its clock changes: 28 March and 31 October in 2027.
void TestCalendarViews::dayRangesAgainstZoneinfo()
{
    const ZoneScope berlin("Europe/Berlin");
    const QList<std::pair<QDateTime, QDateTime>> events{
        {at(3, 10, 22), at(3, 11, 2)},   // across midnight
        {at(3, 27, 20), at(3, 29, 9)},   // across the spring change
        {at(10, 30, 12), at(11, 1, 12)}, // across the autumn change
        {at(3, 15, 9), at(3, 17, 17)},   // Monday to Wednesday
        {at(3, 15, 9), at(3, 16, 0)},    // ending at midnight
    };
    QJsonArray ranges;
    for (const auto& [start, end] : events)
        ranges.append(QJsonObject{{"zone", "Europe/Berlin"},
                                  {"start", QJsonValue(start.toString(Qt::ISODate))},
                                  {"end", QJsonValue(end.toString(Qt::ISODate))}});
    QString error;
    const auto answer = Tirvelle::Test::askPython(
        {Tirvelle::Test::testSourceDir("tests/Brannox/Calendar/calendar_oracle.py")},
        QJsonDocument(QJsonObject{{"months", QJsonArray{}}, {"ranges", ranges}}), &error);
    QVERIFY2(answer, qPrintable(error));
    const QJsonArray expected = answer->object().value(QStringLiteral("ranges")).toArray();
    for (qsizetype i = 0; i < events.size(); ++i) {
        QJsonArray ours;
        for (const auto& range : CalendarEventList::dayRanges(
                 makeEvent(QStringLiteral("e"), events.at(i).first, events.at(i).second)))
            ours.append(QJsonArray{QJsonValue(range.lower.toUTC().toString(Qt::ISODate)),
                                   QJsonValue(range.upper.toUTC().toString(Qt::ISODate))});
        QCOMPARE(ours, expected.at(i).toArray());
    }
    // The autumn day has 25 hours, the spring day 23.
    const auto autumn =
        CalendarEventList::dayRanges(makeEvent(QStringLiteral("a"), at(10, 30, 12), at(11, 1, 12)));
    // The event's second range is all of 31 October, when the clocks go back an hour.
    QCOMPARE(autumn.at(1).lower.secsTo(autumn.at(1).upper), 25 * 3600);
}

void TestCalendarViews::groupingAndTimes()
{
    const ZoneScope berlin("Europe/Berlin");
    const QList<EMEvent> events{
        makeEvent(QStringLiteral("Late"), at(3, 15, 14), at(3, 15, 15)),
        makeEvent(QStringLiteral("Early"), at(3, 15, 9), at(3, 15, 10)),
        makeEvent(QStringLiteral("Night"), at(3, 15, 22), at(3, 16, 2)),
        makeEvent(QStringLiteral("Conference"), at(3, 16, 9), at(3, 18, 17)),
        makeEvent(QStringLiteral("Point"), at(3, 18, 12), at(3, 18, 12)),
        makeEvent(QStringLiteral("Holiday"), at(3, 19, 0), at(3, 20, 0), true),
    };
    // "Now" is 08:00 on the 15th, before every event, so no part is dropped yet.
    const auto days = CalendarEventList::eventsByDay(events, at(3, 15, 8));
    QStringList shown;
    for (const auto& [day, dayEvents] : days) {
        for (const EMEvent& e : dayEvents)
            shown.append(day.toString(QStringLiteral("dd")) + u' ' + *e.titleString + u' ' +
                         CalendarEventList::eventTimes(e, day).join(u'/').replace(u'\u202f', u' '));
    }
    // Middle days show "All day", and a part that runs on or began earlier shows "..."; the
    // all-day Holiday ends at midnight on the 20th and appears only on the 19th.
    QCOMPARE(shown,
             (QStringList{
                 // Store order within a day, not by time.
                 "15 Late 2:00 PM/3:00 PM", "15 Early 9:00 AM/10:00 AM", "15 Night 10:00 PM/...",
                 "16 Night .../2:00 AM", "16 Conference 9:00 AM/...", "17 Conference All day",
                 "18 Conference .../5:00 PM", "18 Point 12:00 PM/12:00 PM", "19 Holiday All day"}));
    // Parts that ended leave: at 10:01 only "Late" and what follows remain on the 15th.
    const auto later = CalendarEventList::eventsByDay(events, at(3, 15, 10, 1));
    // At 10:01, Early (ended 10:00) is gone, leaving Late and Night.
    QCOMPARE(later.at(QDate(2027, 3, 15)).size(), 2);
    QCOMPARE(CalendarEventList::dayHeading(QDate(2027, 3, 15)), QStringLiteral("MONDAY, MAR 15"));
}

// Checks that nothing is fetched before the list is shown, that a fetch follows 60 s of clock
// time, and that after hiding neither time nor a calendar reload fetches.
void TestCalendarViews::refreshesOnlyWhileShown()
{
    ManualClock clock;
    const SharedClockScope scope(clock);
    auto store = listStore();
    // One day ahead places the event inside the listed range, so exactly one day appears.
    store->setEvents({makeEvent(QStringLiteral("Soon"), clock.now().addDays(1),
                                clock.now().addDays(1).addSecs(60))});
    const InstalledEventStore installed(store);
    grant(EventManager::sharedEvents());
    CalendarWidget widget(true);
    CalendarEventList list;
    list.setWidget(&widget);
    QCOMPARE(store->eventFetches.load(), 0);
    QSignalSpy loaded(&list, &CalendarEventList::eventsLoaded);
    list.setShown(true);
    QVERIFY(loaded.wait());
    QCOMPARE(list.days().size(), 1);
    // The count is read after the load instead of being assumed, since showing may fetch more than
    // once.
    const int afterShow = store->eventFetches;
    clock.advance(60s);
    QTRY_COMPARE(store->eventFetches.load(), afterShow + 1);
    list.setShown(false);
    clock.advance(10min);
    QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedEvents()));
    // Lets queued work run before the count is checked.
    QTest::qWait(50);
    QCOMPARE(store->eventFetches.load(), afterShow + 1);
}

// Runs on the real clock; the store holds the first fetch until `released` is released, so the
// later reload completes first.
void TestCalendarViews::staleFetchesAreDropped()
{
    auto store = listStore();
    const QDateTime soon = QDateTime::currentDateTime().addDays(1);
    store->setEvents({makeEvent(QStringLiteral("Old"), soon, soon.addSecs(60))});
    const InstalledEventStore installed(store);
    grant(EventManager::sharedEvents());
    CalendarWidget widget(true);
    CalendarEventList list;
    list.setWidget(&widget);
    // Set before setShown so that the very first fetch blocks.
    store->holdFetches = true;
    list.setShown(true); // first fetch, held
    QTRY_COMPARE(store->eventFetches.load(), 1);
    store->setEvents({makeEvent(QStringLiteral("New"), soon, soon.addSecs(60))});
    // Cleared before reload so that only the first fetch stays held; the spy is made afterwards
    // and counts only later loads.
    store->holdFetches = false;
    QSignalSpy loaded(&list, &CalendarEventList::eventsLoaded);
    list.reload(); // the newer fetch finishes first
    QVERIFY(loaded.wait());
    QCOMPARE(list.events().first().titleString, std::optional<QString>(QStringLiteral("New")));
    store->released.release(); // now the older one finishes: dropped
    QTest::qWait(100);
    // The held fetch completing later emits no second load and leaves "New" in place.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(list.events().first().titleString, std::optional<QString>(QStringLiteral("New")));
}

// "Now" is 12:00; a date without a time is overdue only once its day has passed, a time today once
// the time has passed, and dates older than yesterday are given as a short numeric date.
void TestCalendarViews::dueTexts_data()
{
    QTest::addColumn<ReminderDue>("due");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overdue");
    const QDate today(2027, 3, 15); // now: 12:00
    QTest::newRow("today, no time") << ReminderDue{today, {}} << "Today" << false;
    QTest::newRow("tomorrow 09:30")
        << ReminderDue{today.addDays(1), QTime(9, 30)} << "Tomorrow, 9:30 AM" << false;
    QTest::newRow("yesterday, no time")
        << ReminderDue{today.addDays(-1), {}} << "Yesterday" << true;
    QTest::newRow("two days ago") << ReminderDue{today.addDays(-2), {}} << "3/13/27" << true;
    QTest::newRow("today, past time")
        << ReminderDue{today, QTime(11, 0)} << "Today, 11:00 AM" << true;
    QTest::newRow("later today") << ReminderDue{today, QTime(13, 0)} << "Today, 1:00 PM" << false;
}

void TestCalendarViews::dueTexts()
{
    QFETCH(ReminderDue, due);
    QFETCH(QString, text);
    QFETCH(bool, overdue);
    const QDateTime now(QDate(2027, 3, 15), QTime(12, 0));
    // The narrow no-break space (U+202F) is again made a plain space before comparing.
    QCOMPARE(ReminderList::dueText(due, now).replace(u'\u202f', u' '), text);
    QCOMPARE(ReminderList::isOverdue(due, now), overdue);
}

// A tick shows in the view at once, but the store is written only after a wait; at 2.9 s nothing
// has been written.
void TestCalendarViews::tickIsCommittedThreeSecondsLater()
{
    ManualClock clock;
    const SharedClockScope scope(clock);
    auto store = listStore();
    const InstalledEventStore installed(store);
    grant(EventManager::sharedReminders());
    RemindersWidget widget(true);
    ReminderList list;
    QSignalSpy loaded(&list, &ReminderList::loaded);
    list.setWidget(&widget);
    QVERIFY(loaded.wait());
    QCOMPARE(list.count(), 2);
    list.toggle(0);
    QVERIFY(list.reminders().first().isCompleted);
    clock.advance(2900ms);
    QCOMPARE(store->writes.load(), 0);
    // A second tick one second after the first: the first wait ends and commits at once.
    list.toggle(1);
    // The count reaches two without the manual clock moving.
    QTRY_COMPARE(store->writes.load(), 2);
    clock.advance(3s);
    QVERIFY(!list.isCommitPending());
    // Once nothing is pending, the completed reminders leave the list and none remain.
    QTRY_COMPARE(list.count(), 0);
}

// Ticks and unticks the first reminder, then ticks the second and destroys the list before the
// wait ends.
void TestCalendarViews::untickWithinTheWaitWritesNothing()
{
    ManualClock clock;
    const SharedClockScope scope(clock);
    auto store = listStore();
    const InstalledEventStore installed(store);
    grant(EventManager::sharedReminders());
    RemindersWidget widget(true);
    {
        ReminderList list;
        QSignalSpy loaded(&list, &ReminderList::loaded);
        list.setWidget(&widget);
        QVERIFY(loaded.wait());
        list.toggle(0);
        list.toggle(0);
        clock.advance(1s);
        QTRY_COMPARE(store->writes.load(), 1);
        // After one second the store has counted one write, yet the first reminder is still stored
        // as not completed.
        QVERIFY(!store->allReminders().first().isCompleted);
        list.toggle(1);
        // The view goes away within the wait: the tick is still written.
    }
    // The second reminder's tick reaches the store even though its list no longer exists.
    QTRY_VERIFY(store->allReminders().at(1).isCompleted);
}

void TestCalendarViews::addAndRename()
{
    auto store = listStore();
    const InstalledEventStore installed(store);
    grant(EventManager::sharedReminders());
    RemindersWidget widget(true);
    ReminderList list;
    QSignalSpy loaded(&list, &ReminderList::loaded);
    list.setWidget(&widget);
    QVERIFY(loaded.wait());
    // An empty title is refused; a title of spaces alone is accepted, making three reminders.
    QVERIFY(!list.add(QString()));
    QVERIFY(list.add(QStringLiteral("  ")));
    QTRY_COMPARE(list.count(), 3);
    list.setTitle(0, QStringLiteral("One, renamed"));
    // setTitle changes only the view; the store keeps the old title until submitTitle and the
    // manager's commit.
    QCOMPARE(store->allReminders().first().titleString, QStringLiteral("One"));
    list.submitTitle(0);
    EventManager::sharedReminders().commit();
    QTRY_COMPARE(store->allReminders().first().titleString, QStringLiteral("One, renamed"));
}

TIRVELLE_TEST_MAIN(TestCalendarViews)

#include "tst_CalendarViews.moc"
