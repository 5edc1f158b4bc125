/*
 * Qt Test cases for the calendar and reminders models. Each test installs an event store with a
 * scoped InstalledEventStore, drives the shared EventManager singletons for events and reminders,
 * and checks what they return and write. Access is granted by writing the access key into user
 * defaults and reloading. That is why cleanup() must refuse any open prompt, remove both keys and
 * reload both managers before the next test. Without access the managers answer with the preview
 * sample calendar, reminders and events. The widget tests check how CalendarWidget and
 * RemindersWidget read, validate and write back their stored components.
 */
#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/PreviewCalendarData.h"
#include "Brannox/Calendar/ReminderList.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "tests/Brannox/Calendar/FakeEventStore.h"
#include "tests/Support/TestMain.h"
#include "tests/Support/ZoneScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <sys/stat.h>

using Brannox::CalendarWidget;
using Brannox::Components;
using Brannox::EMEvent;
using Brannox::EMReminder;
using Brannox::EventManager;
using Brannox::RemindersWidget;
using Tirvelle::Test::FakeEventStore;
using Tirvelle::Test::InstalledEventStore;
using Tirvelle::Test::testCalendar;
using Tirvelle::Test::ZoneScope;
namespace Preview = Brannox::PreviewCalendarData;

namespace {

// Writes the authorized or not-determined value under the key that matches the manager's kind,
// then reloads. A failed QVERIFY here only returns from this helper, so the failure is recorded
// but the calling test goes on.
void grant(EventManager& manager, bool granted = true)
{
    Brannox::UserDefault<int>(manager.isReminders() ? QString(EventManager::remindersAccessKey)
                                                    : QString(EventManager::calendarsAccessKey),
                              0)
        .setValue(granted ? EventManager::authorized : EventManager::notDetermined);
    QVERIFY(Tirvelle::Test::reloadCalendars(manager));
}

// Blocks until the future finishes, so tests can check a fetch as a plain value; a future that
// never finishes hangs the test.
template<typename T>
T waitFor(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

// Three calendars A/Work, B/Home and C/Sport. The same three also serve as reminder lists, so both
// managers see the same ids, with A (Work) first.
std::shared_ptr<FakeEventStore> abcStore()
{
    auto store = std::make_shared<FakeEventStore>();
    store->eventCalendars = {testCalendar(QStringLiteral("A"), QStringLiteral("Work")),
                             testCalendar(QStringLiteral("B"), QStringLiteral("Home")),
                             testCalendar(QStringLiteral("C"), QStringLiteral("Sport"))};
    // Qt containers detach on change, so a later removeAt on reminderLists leaves eventCalendars
    // as they are.
    store->reminderLists = store->eventCalendars;
    return store;
}

// The lists of `abcStore`, with one open task "Real" in "A".
std::shared_ptr<FakeEventStore> storeWithOneTask()
{
    auto store = abcStore();
    store->setReminders({EMReminder{
        QStringLiteral("r1"), QStringLiteral("Real"), false, {}, 0, {}, QStringLiteral("A")}});
    return store;
}

} // namespace

// Each private slot is one test. A slot with a _data twin runs once per row that twin adds, and
// cleanup() runs after every test and row.
class TestCalendarModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void sampleData();
    void sampleDayIsTheNextOne_data();
    void sampleDayIsTheNextOne();
    void consentIsAskedOnceAndKept();
    void withoutAccessReadsAreSamplesAndWritesNothing();
    void eventsOfTheComingMonth();
    void calendarComponents_data();
    void calendarComponents();
    void calendarSwitches();
    void preferredCalendar();
    void remindersComponentsAndList();
    void previewsAskNothing();
    void newWidgetsAreLarge_data();
    void newWidgetsAreLarge();
    void pendingChangesAreWrittenOnQuit();
    void listsAreReadOffTheUiThread();
    void specialFilesOfTheFoldersNeverHoldTheUi();
    void writesRunOffTheUiThread();
    void remindersWithoutAListGoToOneMadeForThem();
};

// Both managers are reset after every test, so a grant, refusal or open prompt never carries into
// the next one.
void TestCalendarModels::cleanup()
{
    for (EventManager* manager :
         {&EventManager::sharedEvents(), &EventManager::sharedReminders()}) {
        // A prompt left open by a test is refused first, so the reload below does not start with a
        // pending question.
        if (manager->isAskingAccess())
            manager->answerAccess(false);
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsAccessKey));
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::remindersAccessKey));
        // Reloading with neither key stored puts the manager back on the sample data.
        QVERIFY(Tirvelle::Test::reloadCalendars(*manager));
    }
}

void TestCalendarModels::sampleData()
{
    const auto& calendar = Preview::sampleCalendar();
    QCOMPARE(calendar.title, QStringLiteral("To-do"));
    QCOMPARE(calendar.calendarColor, QColor::fromRgbF(1, 0, 0, 1));
    // A second call gives the same identifier, so an id stored from one call still matches the
    // sample calendar later.
    QCOMPARE(Preview::sampleCalendar().calendarIdentifier, calendar.calendarIdentifier);

    const QList<EMReminder> first = Preview::sampleReminders();
    const QList<EMReminder> second = Preview::sampleReminders();
    QCOMPARE(first.size(), 8);
    for (qsizetype i = 0; i < first.size(); ++i) {
        QCOMPARE(first.at(i).titleString, second.at(i).titleString);
        // Titles repeat between calls but ids do not: each call makes new reminders.
        QVERIFY(first.at(i).id != second.at(i).id);
        QVERIFY(!first.at(i).isCompleted && !first.at(i).due && !first.at(i).priorityString());
    }
    QCOMPARE(first.first().notes, std::optional<QString>(QStringLiteral("Notes")));
    QCOMPARE(first.at(1).titleString, QStringLiteral("Pickup 🍔 for dinner"));

    // The expected count is fourteen, taking the current date as the reference.
    const QList<EMEvent> events = Preview::sampleEvents(QDateTime::currentDateTime());
    QCOMPARE(events.size(), 14);
    QCOMPARE(events.first().titleString,
             std::optional<QString>(QStringLiteral("National Hugging Day")));
    QCOMPARE(events.last().titleString,
             std::optional<QString>(QStringLiteral("National Ugly Christmas Sweater Day")));
    for (const EMEvent& event : events) {
        QVERIFY(event.isAllDay);
        // Every sample event is all day and exactly one day long, ending at the next day's start.
        QCOMPARE(event.endDate, event.startDate.addDays(1));
        QCOMPARE(event.calendar, calendar);
    }
}

void TestCalendarModels::sampleDayIsTheNextOne_data()
{
    QTest::addColumn<QByteArray>("zone"); // empty: the process's own
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("expected");
    // The sample day equals today's date and the clock is past midnight, so it counts as gone and
    // the next one falls a year later.
    QTest::newRow("on the day, after midnight")
        << QByteArray() << QDateTime(QDate(2027, 1, 21), QTime(9, 0)) << 21 << 1
        << QDate(2028, 1, 21);
    // One day before, the sample day is still ahead in the same year.
    QTest::newRow("the day before") << QByteArray() << QDateTime(QDate(2027, 1, 20), QTime(9, 0))
                                    << 21 << 1 << QDate(2027, 1, 21);
    // In the last minute of the year, the next 21 January is in the following year.
    QTest::newRow("later in the year")
        << QByteArray() << QDateTime(QDate(2027, 12, 31), QTime(23, 59)) << 21 << 1
        << QDate(2028, 1, 21);
    // Havana's clock goes from midnight to 01:00 that day: the day starts then.
    QTest::newRow("a day without midnight")
        << QByteArray("America/Havana")
        << QDateTime(QDate(2027, 3, 1), QTime(14, 0), QTimeZone::utc()) << 14 << 3
        << QDate(2027, 3, 14);
}

void TestCalendarModels::sampleDayIsTheNextOne()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(QDate, expected);
    // ZoneScope changes the process zone while it lives. An empty zone leaves the optional empty,
    // so the process keeps its own zone.
    std::optional<ZoneScope> local;
    if (!zone.isEmpty())
        local.emplace(zone);
    const EMEvent event = Preview::sampleEvent(QStringLiteral("Sample Day"), day, month, now);
    // startOfDay is compared rather than midnight. In the Havana row the day begins at 01:00,
    // where a QTime(0, 0) would not exist.
    QCOMPARE(event.startDate, expected.startOfDay());
    QCOMPARE(event.endDate, expected.addDays(1).startOfDay());
    // Converted back to local time, the start must still fall on the expected date and not slip to
    // the day before.
    QCOMPARE(event.startDate.toLocalTime().date(), expected);
}

void TestCalendarModels::consentIsAskedOnceAndKept()
{
    const InstalledEventStore installed(abcStore());
    EventManager& manager = EventManager::sharedEvents();
    // Before any grant the manager lists only the sample calendar, titled To-do.
    QVERIFY(!manager.isAuthorized());
    QCOMPARE(manager.calendars().size(), 1);
    QCOMPARE(manager.calendars().first().title, QStringLiteral("To-do"));

    QSignalSpy calendars(&manager, &EventManager::calendarsChanged);
    // requestAccess only opens the prompt; nothing is decided until answerAccess.
    manager.requestAccess();
    QVERIFY(manager.isAskingAccess());
    manager.answerAccess(true);
    QVERIFY(!manager.isAskingAccess());
    QVERIFY(manager.isAuthorized());
    // The calendars are counted only once calendarsSettled succeeds, after the reload that the
    // grant starts.
    QVERIFY(Tirvelle::Test::calendarsSettled(&manager));
    QCOMPARE(manager.calendars().size(), 3);
    // The grant causes exactly one change signal.
    QCOMPARE(calendars.size(), 1);
    // Once granted, asking again shows nothing and reloads nothing.
    manager.requestAccess();
    QVERIFY(!manager.isAskingAccess());
    QCOMPARE(calendars.size(), 1);
    // The grant is kept under the calendars access key, read back as a raw int.
    QCOMPARE(Brannox::UserDefault<int>(QString(EventManager::calendarsAccessKey), 0).value(), 3);

    // A refusal is kept too; "Enable" asks again.
    EventManager& reminders = EventManager::sharedReminders();
    // The refusal is kept for the reminders manager as well: a second requestAccess opens no
    // prompt.
    reminders.requestAccess();
    reminders.answerAccess(false);
    reminders.requestAccess();
    QVERIFY(!reminders.isAskingAccess());
    QVERIFY(!reminders.isAuthorized());
    // askAgain reopens the prompt after a refusal, which plain requestAccess does not.
    reminders.askAgain();
    QVERIFY(reminders.isAskingAccess());
}

void TestCalendarModels::withoutAccessReadsAreSamplesAndWritesNothing()
{
    auto store = storeWithOneTask();
    const InstalledEventStore installed(store);
    EventManager& reminders = EventManager::sharedReminders();
    // Without access, any list id and no id at all both give the eight sample reminders.
    QCOMPARE(waitFor(reminders.fetchReminders(QStringLiteral("A"))).size(), 8);
    QCOMPARE(waitFor(reminders.fetchReminders(std::nullopt)).size(), 8);
    // Add, save and commit are all tried without access. The store's write counter shows that none
    // of them reached it.
    reminders.addReminder(QStringLiteral("x"), QStringLiteral("A"));
    EMReminder real = store->allReminders().first();
    real.isCompleted = true;
    reminders.save(real);
    reminders.commit();
    QCOMPARE(store->writes.load(), 0);

    grant(reminders);
    // With access, a nullopt list gives nothing rather than every reminder.
    QCOMPARE(waitFor(reminders.fetchReminders(std::nullopt)).size(), 0);
    QCOMPARE(waitFor(reminders.fetchReminders(QStringLiteral("A"))).first().titleString,
             QStringLiteral("Real"));
    // The sample list stays sample data, also with access.
    QCOMPARE(waitFor(reminders.fetchReminders(Preview::sampleCalendar().calendarIdentifier)).size(),
             8);
    // Events are still samples, because only the reminders manager was granted.
    QCOMPARE(waitFor(EventManager::sharedEvents().fetchEvents({QStringLiteral("A")})).size(), 14);
}

void TestCalendarModels::eventsOfTheComingMonth()
{
    auto store = abcStore();
    const QDateTime now = QDateTime::currentDateTime();
    // Builds one-hour events whose start lies a whole number of days from now, in a calendar whose
    // id is also its title.
    const auto event = [&](const QString& id, const QString& calendar, qint64 fromNowDays) {
        EMEvent e;
        e.id = id;
        e.titleString = id;
        e.startDate = now.addDays(fromNowDays);
        e.endDate = e.startDate.addSecs(3600);
        e.calendar = testCalendar(calendar, calendar);
        return e;
    };
    // Only "soon" should come back. "past" is two days back, "other" is in B, and "far" is 40 days
    // ahead, past the coming month.
    store->setEvents({event(QStringLiteral("past"), QStringLiteral("A"), -2),
                      event(QStringLiteral("soon"), QStringLiteral("A"), 2),
                      event(QStringLiteral("other"), QStringLiteral("B"), 3),
                      event(QStringLiteral("far"), QStringLiteral("A"), 40)});
    const InstalledEventStore installed(store);
    EventManager& manager = EventManager::sharedEvents();
    grant(manager);
    QList<QString> titles;
    for (const auto& found : waitFor(manager.fetchEvents({QStringLiteral("A")})))
        titles.append(*found.titleString);
    QCOMPARE(titles, QList<QString>{QStringLiteral("soon")});
    // An empty calendar list selects no events, not all of them.
    QCOMPARE(waitFor(manager.fetchEvents({})).size(), 0);
}

void TestCalendarModels::calendarComponents_data()
{
    QTest::addColumn<Components>("stored");
    QTest::addColumn<bool>("tint");
    // An invalid QVariant in this column means no list is expected at all.
    QTest::addColumn<QVariant>("displaying"); // invalid: none
    QTest::addColumn<QVariant>("defaultCalendar");

    const QVariant none;
    QTest::newRow("nothing") << Components{} << true << none << none;
    // A text where a bool belongs is ignored, and the default of true is kept.
    QTest::newRow("tint text") << Components{{"tintAllEvents", "no"}} << true << none << none;
    QTest::newRow("tint false") << Components{{"tintAllEvents", false}} << false << none << none;
    QTest::newRow("two calendars") << Components{{"displayingCalendars", QVariantList{"A", "B"}}}
                                   << true << QVariant(QStringList{"A", "B"}) << none;
    // One entry that is not a text drops the whole list, not only that entry.
    QTest::newRow("a number among them")
        << Components{{"displayingCalendars", QVariantList{"A", 1}}} << true << none << none;
    // A single string is not taken as a list of one.
    QTest::newRow("a single text")
        << Components{{"displayingCalendars", "A"}} << true << none << none;
    // An empty list is kept as empty. That is distinct from no list, which calendarSwitches shows
    // to mean every calendar.
    QTest::newRow("empty list") << Components{{"displayingCalendars", QVariantList{}}} << true
                                << QVariant(QStringList{}) << none;
    QTest::newRow("default calendar") << Components{{"defaultWidgetCalendar", "B"}} << true << none
                                      << QVariant(QStringLiteral("B"));
    // A number is not accepted as a calendar id.
    QTest::newRow("default calendar, a number")
        << Components{{"defaultWidgetCalendar", 3}} << true << none << none;
}

void TestCalendarModels::calendarComponents()
{
    QFETCH(Components, stored);
    QFETCH(bool, tint);
    QFETCH(QVariant, displaying);
    QFETCH(QVariant, defaultCalendar);
    const CalendarWidget widget(stored);
    QCOMPARE(widget.tintAllEvents(), tint);
    QCOMPARE(widget.displayingCalendars().has_value(), displaying.isValid());
    if (displaying.isValid())
        QCOMPARE(*widget.displayingCalendars(), displaying.toStringList());
    QCOMPARE(widget.defaultWidgetCalendar().has_value(), defaultCalendar.isValid());

    // Round trip: written components hold tintAllEvents always and the other keys only when they
    // were valid. A widget built from them reads the same values back.
    const Components written = widget.components();
    QCOMPARE(written.value(QStringLiteral("tintAllEvents")), QVariant(tint));
    QCOMPARE(written.contains(QStringLiteral("displayingCalendars")), displaying.isValid());
    QCOMPARE(written.contains(QStringLiteral("defaultWidgetCalendar")), defaultCalendar.isValid());
    const CalendarWidget again(written);
    QCOMPARE(again.displayingCalendars(), widget.displayingCalendars());
    QCOMPARE(again.defaultWidgetCalendar(), widget.defaultWidgetCalendar());
    QCOMPARE(again.tintAllEvents(), widget.tintAllEvents());
}

void TestCalendarModels::calendarSwitches()
{
    const InstalledEventStore installed(abcStore());
    // Granting makes the three store calendars known, so hiding one can store the other two.
    grant(EventManager::sharedEvents());
    // A true argument makes the preview form, which previewsAskNothing shows opens no prompt.
    CalendarWidget widget(true);
    // With no stored list, every calendar counts as shown.
    QVERIFY(widget.isCalendarShown(QStringLiteral("B")));
    // Off with every calendar shown: the others are stored.
    widget.setCalendarShown(QStringLiteral("B"), false);
    QCOMPARE(widget.displayingCalendars(), std::optional(QStringList{"A", "C"}));
    QCOMPARE(widget.selectedCalendars(), (QStringList{"A", "C"}));
    // Back on: at the end.
    widget.setCalendarShown(QStringLiteral("B"), true);
    QCOMPARE(widget.displayingCalendars(), std::optional(QStringList{"A", "C", "B"}));
    // The last one off: every calendar again.
    widget.setDisplayingCalendars(QStringList{"A"});
    // Turning off the only stored calendar clears the list back to nullopt, so every calendar
    // shows again rather than none.
    widget.setCalendarShown(QStringLiteral("A"), false);
    QVERIFY(!widget.displayingCalendars());
    QVERIFY(widget.isCalendarShown(QStringLiteral("A")));
    // An empty list shows none; names of calendars that are gone select nothing.
    widget.setDisplayingCalendars(QStringList{});
    QVERIFY(widget.selectedCalendars().isEmpty());
    widget.setDisplayingCalendars(QStringList{"gone"});
    QVERIFY(widget.selectedCalendars().isEmpty());

    // With one calendar and no stored list, hiding it stores the others. None are left, so the
    // result is an empty list, unlike the case above.
    auto single = std::make_shared<FakeEventStore>();
    single->eventCalendars = {testCalendar(QStringLiteral("only"), QStringLiteral("Only"))};
    // This store is installed while the first is still in scope; the widget below is expected to
    // see only it.
    const InstalledEventStore one(single);
    CalendarWidget alone(true);
    alone.setCalendarShown(QStringLiteral("only"), false);
    QCOMPARE(alone.displayingCalendars(), std::optional(QStringList{}));
    QVERIFY(!alone.isCalendarShown(QStringLiteral("only")));
}

void TestCalendarModels::preferredCalendar()
{
    const InstalledEventStore installed(abcStore());
    CalendarWidget widget(true);
    // Before access is granted there is no preferred calendar.
    QVERIFY(!widget.preferredCalendar());
    grant(EventManager::sharedEvents());
    // With access and no default set, the first calendar, A, is preferred.
    QCOMPARE(widget.preferredCalendar(), std::optional<QString>(QStringLiteral("A")));
    widget.setDefaultWidgetCalendar(QStringLiteral("deleted"));
    // A set default wins even when no calendar has that id.
    QCOMPARE(widget.preferredCalendar(), std::optional<QString>(QStringLiteral("deleted")));
}

void TestCalendarModels::remindersComponentsAndList()
{
    const InstalledEventStore installed(abcStore());
    // An absent identifier is not written back.
    QVERIFY(
        !RemindersWidget(Components{}).components().contains(QStringLiteral("calendarIdentifier")));
    // A numeric identifier is rejected, so this widget behaves as one with none stored.
    RemindersWidget numbered(Components{{"calendarIdentifier", 4}});
    QVERIFY(!numbered.calendarIdentifier());

    RemindersWidget widget(Components{{"calendarIdentifier", "B"}});
    // Without access: the sample list, whatever is stored.
    QCOMPARE(widget.calendarTitle(), QStringLiteral("To-do"));
    QVERIFY(!widget.isAuthorized());
    grant(EventManager::sharedReminders());
    QCOMPARE(widget.calendarTitle(), QStringLiteral("Home"));
    // With no usable id, the first list (A, titled Work) is used.
    QCOMPARE(numbered.calendarTitle(), QStringLiteral("Work"));

    // B is deleted: the first list shows, and B stays stored.
    auto withoutB = abcStore();
    // This removes B (Home) from the reminder lists only; the event calendars keep all three.
    withoutB->reminderLists.removeAt(1);
    // Installed while the earlier store is still in scope; the widget is expected to read from
    // this one.
    const InstalledEventStore later(withoutB);
    QCOMPARE(widget.calendarTitle(), QStringLiteral("Work"));
    // The shown list falls back, but the stored id is not overwritten.
    QCOMPARE(widget.components().value(QStringLiteral("calendarIdentifier")), QVariant("B"));

    auto empty = std::make_shared<FakeEventStore>();
    const InstalledEventStore none(empty);
    // With no lists at all there is no calendar, and the title is an empty string.
    QVERIFY(!widget.calendar());
    QCOMPARE(widget.calendarTitle(), QString());
}

void TestCalendarModels::previewsAskNothing()
{
    const InstalledEventStore installed(abcStore());
    const CalendarWidget preview(true);
    const RemindersWidget remindersPreview(true);
    // Both previews start large.
    QCOMPARE(preview.sizeType(), Brannox::WidgetSizeType::large);
    QCOMPARE(remindersPreview.sizeType(), Brannox::WidgetSizeType::large);
    QVERIFY(!EventManager::sharedEvents().isAskingAccess());
    QVERIFY(!EventManager::sharedReminders().isAskingAccess());
    QCOMPARE(remindersPreview.supportedSizeTypes(),
             (QList{Brannox::WidgetSizeType::medium, Brannox::WidgetSizeType::large,
                    Brannox::WidgetSizeType::xLarge}));
    // The calendar preview supports the same sizes as sizeTypesUpToXLarge.
    QCOMPARE(preview.supportedSizeTypes(), CalendarWidget::sizeTypesUpToXLarge());
    // A placed widget, unlike a preview, opens the access prompt.
    const CalendarWidget placed(false);
    QVERIFY(EventManager::sharedEvents().isAskingAccess());
    // The prompt is refused at once so it does not stay open for the rest of the test.
    EventManager::sharedEvents().answerAccess(false);
}

// Every new widget is large, the gallery's and a placed one alike; a stored one keeps its size,
// and one stored without a size has the window's default.
void TestCalendarModels::newWidgetsAreLarge_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("made");
    QTest::addColumn<Brannox::WidgetSizeType>("size");
    using enum Brannox::WidgetSizeType;
    // Four rows for each of the two widget types, eight rows in all.
    for (const QString type : {CalendarWidget::type, RemindersWidget::type}) {
        QTest::addRow("%s preview", qPrintable(type)) << type << QVariant(true) << large;
        QTest::addRow("%s placed", qPrintable(type)) << type << QVariant(false) << large;
        // An empty stored map, as opposed to a new widget, gets medium.
        QTest::addRow("%s stored without a size", qPrintable(type))
            << type << QVariant(Components{}) << medium;
        QTest::addRow("%s stored extra large", qPrintable(type))
            << type << QVariant(Components{{QStringLiteral("size"), QStringLiteral("xLarge")}})
            << xLarge;
    }
}

void TestCalendarModels::newWidgetsAreLarge()
{
    QFETCH(QString, type);
    QFETCH(QVariant, made);
    QFETCH(Brannox::WidgetSizeType, size);
    const InstalledEventStore installed(abcStore());
    // A bool is the preview or placed flag for makePreview. A map is stored components passed to
    // the kind's make.
    const auto widget = made.typeId() == QMetaType::Bool
                            ? Brannox::WidgetRegistry::makePreview(type, made.toBool())
                            : Brannox::WidgetRegistry::kind(type)->make(made.toMap());
    // Checked before use, since a null widget would crash the size check.
    QVERIFY(widget);
    QCOMPARE(widget->sizeType(), size);
}

void TestCalendarModels::pendingChangesAreWrittenOnQuit()
{
    auto store = storeWithOneTask();
    const InstalledEventStore installed(store);
    EventManager& manager = EventManager::sharedReminders();
    grant(manager);
    EMReminder done = store->allReminders().first();
    done.isCompleted = true;
    manager.save(done);
    // save alone writes nothing; the change waits for a commit.
    QCOMPARE(store->writes.load(), 0);
    // The application's loop ends: what waits for its commit is written.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QCOMPARE(store->writes.load(), 1);
    // The write carries the saved completion, not just any change.
    QVERIFY(store->allReminders().first().isCompleted);
}

// The lists' titles and colours are files of the user's folders: a slow or stuck disk must
// not hold the UI thread; the lists arrive once read.
void TestCalendarModels::listsAreReadOffTheUiThread()
{
    auto store = abcStore();
    const InstalledEventStore installed(store);
    // With holdCalendars set, the test expects the store's read to wait until released is released
    // below.
    store->holdCalendars = true;
    EventManager& manager = EventManager::sharedEvents();
    // The key is set directly rather than through grant(), whose reload and check would run
    // against the held store.
    Brannox::UserDefault<int>(QString(EventManager::calendarsAccessKey), 0)
        .setValue(EventManager::authorized);
    QSignalSpy arrived(&manager, &EventManager::calendarsChanged);
    manager.reloadCalendars();
    // Still the lists of before while the store is read.
    QCOMPARE(manager.calendars().size(), 1);
    QVERIFY(manager.isReloading());
    QCOMPARE(arrived.size(), 0);
    store->released.release();
    // QTRY_COMPARE spins the event loop, so the finished read can be delivered.
    QTRY_COMPARE(manager.calendars().size(), 3);
    QCOMPARE(arrived.size(), 1);
    // No calendar read may have run on the main thread.
    QCOMPARE(store->calendarReadsOnMainThread.load(), 0);
    store->holdCalendars = false;

    // Access taken back meanwhile: the samples stay, the late read is dropped.
    store->holdCalendars = true;
    // The count before this reload lets the test tell when the late read has finished.
    const int reads = store->calendarReadsDone;
    manager.reloadCalendars();
    // Access is refused while the read is still held.
    manager.answerAccess(false);
    store->released.release();
    QTRY_VERIFY(store->calendarReadsDone > reads);
    // Handles any result the finished read queued, so the check below sees whether it was dropped.
    QCoreApplication::processEvents();
    // The late read must not replace the samples that the refusal restored.
    QCOMPARE(manager.calendars(), QList{Preview::sampleCalendar()});
    store->holdCalendars = false;
}

// Through the real folders: a title that is a FIFO nobody writes to and a colour linked to an
// endless device. The UI thread goes on; the list arrives under its folder's name.
void TestCalendarModels::specialFilesOfTheFoldersNeverHoldTheUi()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("stuck"));
    QVERIFY(QDir().mkpath(folder));
    // A FIFO with no writer blocks any reader that opens it, so the title read would never finish
    // on its own.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/displayname")).constData(), 0600),
             0);
    // /dev/zero never ends, so a colour read to the end would never finish.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/color")));
    // Points the calendars folder key at the temporary root; removed again at the end, since
    // cleanup() does not touch this key.
    Brannox::UserDefault<QString>(QString(EventManager::calendarsFolderKey), QString())
        .setValue(root.path());
    const InstalledEventStore installed(
        std::make_shared<Brannox::IcalFolderStore>(root.path(), root.path()));
    EventManager& manager = EventManager::sharedEvents();
    // The ticker counts timer ticks on the UI thread. If the thread were held, no tick would fire
    // and the QTRY below would time out.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);
    grant(manager);
    // One list, named after its folder, with no valid colour, because neither special file gave a
    // value.
    QCOMPARE(manager.calendars().size(), 1);
    QCOMPARE(manager.calendars().first().title, QStringLiteral("stuck"));
    QVERIFY(!manager.calendars().first().calendarColor.isValid());
    QTRY_VERIFY(ticks > 0);
    Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsFolderKey));
}

// A write reads the task file it changes: like the reads, never on the UI thread; and
// the lists are read again once they are done.
void TestCalendarModels::writesRunOffTheUiThread()
{
    auto store = storeWithOneTask();
    const InstalledEventStore installed(store);
    EventManager& manager = EventManager::sharedReminders();
    grant(manager);
    QSignalSpy reloaded(&manager, &EventManager::calendarsChanged);
    // Two changes, an added reminder and a saved rename, committed together; two writes are
    // expected.
    manager.addReminder(QStringLiteral("Added"), QStringLiteral("A"));
    EMReminder renamed = store->allReminders().first();
    renamed.titleString = QStringLiteral("Renamed");
    manager.save(renamed);
    manager.commit();
    QTRY_COMPARE(store->writes.load(), 2);
    // Both writes ran off the main thread.
    QCOMPARE(store->writesOnMainThread.load(), 0);
    QCOMPARE(store->allReminders().first().titleString, QStringLiteral("Renamed"));
    QCOMPARE(store->allReminders().last().titleString, QStringLiteral("Added"));
    // The lists are read again after the writes, which shows as at least one calendarsChanged.
    QTRY_VERIFY(reloaded.size() >= 1);
}

// Nothing typed is lost for want of a list: it goes to the store's default list, made once;
// when that cannot be made, each title is held with why until it is tried again.
void TestCalendarModels::remindersWithoutAListGoToOneMadeForThem()
{
    // An empty store: no lists at all, so reminders have nowhere to go.
    auto store = std::make_shared<FakeEventStore>();
    const InstalledEventStore installed(store);
    EventManager& manager = EventManager::sharedReminders();
    grant(manager);
    RemindersWidget widget(Components{});
    Brannox::ReminderList list;
    list.setWidget(&widget);
    QVERIFY(!widget.calendar());

    const QString why = QStringLiteral("no list can be made in /tasks (Read-only file system)");
    // Making the default list now fails with this reason.
    store->setDefaultListError(why);
    QSignalSpy told(&list, &Brannox::ReminderList::unaddedChanged);
    // add accepts the title even though it cannot be stored yet; the failure comes later through
    // unaddedChanged.
    QVERIFY(list.add(QStringLiteral("Buy milk")));
    QVERIFY(list.add(QStringLiteral("Call the bank")));
    // One signal for each title that could not be added.
    QTRY_COMPARE(told.size(), 2);
    // Flattens each held entry to "title|text" so both fields can be compared at once.
    const auto unadded = [&list] {
        QStringList entries;
        for (const QVariant& entry : list.unaddedEntries()) {
            const QVariantMap fields = entry.toMap();
            entries.append(fields.value(QStringLiteral("title")).toString() + u'|' +
                           fields.value(QStringLiteral("text")).toString());
        }
        return entries;
    };
    QCOMPARE(unadded(),
             (QStringList{
                 QStringLiteral("Buy milk|\"Buy milk\" was not added: %1.").arg(why),
                 QStringLiteral("Call the bank|\"Call the bank\" was not added: %1.").arg(why)}));
    // Tried again while the list still cannot be made, it is held again, after the other.
    list.retry(0);
    // The one retry brings two more change signals.
    QTRY_COMPARE(told.size(), 4);
    QCOMPARE(list.unaddedEntries().last().toMap().value(QStringLiteral("title")).toString(),
             QStringLiteral("Buy milk"));
    QVERIFY(store->allReminders().isEmpty());
    // While making the list fails, no list is counted as made.
    QCOMPARE(store->listsMade.load(), 0);

    // An empty error lets the default list be made.
    store->setDefaultListError({});
    // Highest index first: if a retry removes its entry at once, retrying 0 first would leave no
    // entry at 1.
    list.retry(1);
    list.retry(0);
    QTRY_COMPARE(store->allReminders().size(), 2);
    QVERIFY(list.unaddedEntries().isEmpty());
    // One list was made for the two reminders.
    QCOMPARE(store->listsMade.load(), 1);
    QCOMPARE(store->writesOnMainThread.load(), 0);
    // Both reminders went to the list with id default.
    for (const EMReminder& reminder : store->allReminders())
        QCOMPARE(reminder.calendarIdentifier, QStringLiteral("default"));
    // The widget shows the new list and both reminders, and no longer the error.
    QTRY_COMPARE(widget.calendarTitle(), QStringLiteral("Reminders"));
    QTRY_COMPARE(list.count(), 2);

    // Once there is a list, a new reminder goes to it and no other list is made.
    QVERIFY(list.add(QStringLiteral("Water plants")));
    QTRY_COMPARE(store->allReminders().size(), 3);
    // The third reminder goes to the existing list, and the count of lists made stays at one.
    QCOMPARE(store->listsMade.load(), 1);
}

// Creates the application object and runs this test class.
TIRVELLE_TEST_MAIN(TestCalendarModels)

#include "tst_CalendarModels.moc"
