#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/IcalFolderStore.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/UserDefault.h"
#include "tests/Brannox/Calendar/FakeEventStore.h"
#include "tests/Support/FullFilesystem.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

using Brannox::CalendarWidget;
using Brannox::EMReminder;
using Brannox::EventManager;
using Brannox::RemindersWidget;
using Brannox::WidgetSizeType;
using Tirvelle::Test::FakeEventStore;
using Tirvelle::Test::HostedWidgetView;
using Tirvelle::Test::InstalledEventStore;
using Tirvelle::Test::testCalendar;

namespace {

// Changes the size type through the widget's editWindow callback.
void sized(Brannox::BaseWidget& widget, WidgetSizeType size)
{
    widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
}

// Reminders access given, and the lists read again.
bool grantReminders()
{
    Brannox::UserDefault<int>(QString(EventManager::remindersAccessKey), 0)
        .setValue(EventManager::authorized);
    // Returns the reload result so the caller can QVERIFY it, since a QVERIFY here would return
    // only from this helper.
    return Tirvelle::Test::reloadCalendars(EventManager::sharedReminders());
}

// The field slides in on hover: a click aimed while it still moves may miss it, so the click
// is aimed again at where the field is now until it has the focus.
bool clickIntoField(HostedWidgetView& view, QQuickItem* field)
{
    // Returns at once once focused, so a QTRY retry after success clicks no more.
    if (field->hasActiveFocus())
        return true;
    // The centre is mapped to scene coordinates on every call because the field may have moved
    // since the last try.
    const QPoint inField =
        field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint();
    QTest::mouseClick(&view.window(), Qt::LeftButton, Qt::NoModifier, inField);
    return field->hasActiveFocus();
}

// The window made active and the pointer on it, so that the new-reminder field comes; none
// when the window does not become active.
QQuickItem* showNewReminderField(HostedWidgetView& view)
{
    view.window().requestActivate();
    // Returns null when the window does not become active; callers QVERIFY the result.
    if (!QTest::qWaitForWindowActive(&view.window()))
        return nullptr;
    const QSize size = view.window().size();
    // Hovering over the middle of the window is what brings the field in.
    QTest::mouseMove(&view.window(), QPoint(size.width() / 2, size.height() / 2));
    return view.find(QStringLiteral("newReminder"));
}

// (list, title) of every task todoman finds under the root, sorted; why not, when it fails.
QStringList todomanLists(const QString& tasks, const QString& scratch)
{
    const QString config = scratch + QStringLiteral("/todoman.py");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("no config")};
    file.write(QStringLiteral("path = \"%1/*\"\ncache_path = \"%2/todoman.db\"\n"
                              "date_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n")
                   .arg(tasks, scratch)
                   .toUtf8());
    file.close();
    QProcess todoman;
    todoman.start(QStringLiteral("todoman"),
                  {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                   QStringLiteral("list")});
    // Waits up to 30 s; a process that never starts also ends here, since waitForFinished then
    // returns false.
    if (!todoman.waitForFinished(30000) || todoman.exitCode() != 0)
        return {QStringLiteral("todoman failed: ") +
                QString::fromUtf8(todoman.readAllStandardError())};
    QStringList found;
    for (const auto& value : QJsonDocument::fromJson(todoman.readAllStandardOutput()).array()) {
        const QJsonObject todo = value.toObject();
        // Each task becomes "list: summary", the form the caller's expected strings use.
        found.append(todo.value(QStringLiteral("list")).toString() + QStringLiteral(": ") +
                     todo.value(QStringLiteral("summary")).toString());
    }
    found.sort();
    return found;
}

} // namespace

class TestCalendarWidgetViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Adds the resource import path once, for every view built on the shared engine.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanup()
    {
        for (EventManager* manager :
             {&EventManager::sharedEvents(), &EventManager::sharedReminders()}) {
            // A question left open by a failed test is answered no before the keys are removed.
            if (manager->isAskingAccess())
                manager->answerAccess(false);
        }
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsAccessKey));
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::remindersAccessKey));
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::remindersFolderKey));
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsFolderKey));
        QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedEvents()));
        QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedReminders()));
    }

    void previewShowsTheSampleDaysByDay()
    {
        CalendarWidget widget(true);
        // At medium size a preview lists events by day, with no month grid and no access prompt.
        sized(widget, WidgetSizeType::medium);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_VERIFY(!view.texts(QStringLiteral("eventTitle")).isEmpty());
        QVERIFY(!view.shows(QStringLiteral("monthGrid")));
        QVERIFY(!view.shows(QStringLiteral("permissionMessage")));
        QVERIFY(!view.shows(QStringLiteral("accessQuestion")));
    }

    // Each event in its calendar's colour: the day headings, which have none, take the widget's
    // without a warning.
    void eventsInTheirCalendarsColoursWarnNothing()
    {
        // Any "Unable to assign" warning logged during the test makes it fail.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to assign")));
        CalendarWidget widget(true);
        // Turns tinting off, so each event takes its calendar's colour.
        widget.setTintAllEvents(false);
        sized(widget, WidgetSizeType::medium);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_VERIFY(!view.texts(QStringLiteral("eventTitle")).isEmpty());
        QVERIFY(!view.texts(QStringLiteral("dayHeading")).isEmpty());
    }

    void smallShowsTheMonth()
    {
        CalendarWidget widget(true);
        // At small size the month grid replaces the event list, with the current year and today's
        // disc.
        sized(widget, WidgetSizeType::small);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QVERIFY(view.shows(QStringLiteral("monthGrid")));
        QVERIFY(!view.shows(QStringLiteral("eventList")));
        QCOMPARE(view.text(QStringLiteral("yearText")),
                 QString::number(QDate::currentDate().year()));
        QVERIFY(view.shows(QStringLiteral("todayDisc")));
    }

    void placedWidgetAsksThenShowsTheMessage()
    {
        // A widget that is not a preview asks for access; deny shows the message, enable asks
        // again and allow clears both.
        CalendarWidget widget(false);
        widget.setPreview(false);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_VERIFY(view.shows(QStringLiteral("accessQuestion")));
        QVERIFY(view.click(QStringLiteral("denyButton")));
        QTRY_VERIFY(view.shows(QStringLiteral("permissionMessage")));
        QVERIFY(!view.shows(QStringLiteral("accessQuestion")));
        QVERIFY(view.click(QStringLiteral("enableButton")));
        QTRY_VERIFY(view.shows(QStringLiteral("accessQuestion")));
        QVERIFY(view.click(QStringLiteral("allowButton")));
        QTRY_VERIFY(!view.shows(QStringLiteral("permissionMessage")));
        QVERIFY(!view.shows(QStringLiteral("accessQuestion")));
    }

    void remindersShowTheirList()
    {
        auto store = std::make_shared<FakeEventStore>();
        store->reminderLists = {testCalendar(QStringLiteral("L"), QStringLiteral("Chores"))};
        store->setReminders({EMReminder{QStringLiteral("1"),
                                        QStringLiteral("Water plants"),
                                        false,
                                        QStringLiteral("The big ones"),
                                        1,
                                        {},
                                        QStringLiteral("L")},
                             EMReminder{QStringLiteral("2"),
                                        QStringLiteral("Pay rent"),
                                        false,
                                        {},
                                        0,
                                        {},
                                        QStringLiteral("L")}});
        const InstalledEventStore installed(store);
        RemindersWidget widget(true);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // Before access is granted the widget shows "To-do" with a count of 8, not the store's
        // content.
        QCOMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("To-do"));
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("8"));

        Brannox::UserDefault<int>(QString(EventManager::remindersAccessKey), 0)
            .setValue(EventManager::authorized);
        QVERIFY(Tirvelle::Test::reloadCalendars(EventManager::sharedReminders()));
        // Once access is granted and the lists reloaded, the store's list and its two reminders
        // appear.
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("2"));
        QCOMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("Chores"));
        QCOMPARE(view.texts(QStringLiteral("reminderTitle")),
                 (QStringList{QStringLiteral("Water plants"), QStringLiteral("Pay rent")}));
    }

    // A click on the body (while typing or not) never swallows a later Return in the new-reminder
    // field: each Return adds.
    void aClickOnTheBodyLosesNoReturn()
    {
        // The store has one empty list, so each Return that adds shows up as one store write.
        auto store = std::make_shared<FakeEventStore>();
        store->reminderLists = {testCalendar(QStringLiteral("L"), QStringLiteral("Chores"))};
        const InstalledEventStore installed(store);
        QVERIFY(grantReminders());
        RemindersWidget widget(true);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_COMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("Chores"));
        view.window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view.window()));
        const QSize size = view.window().size();
        // The padding above the header: the body, which no control takes.
        const QPoint body(size.width() / 2, 8);
        QTest::mouseMove(&view.window(), QPoint(size.width() / 2, size.height() / 2));
        QQuickItem* field = view.find(QStringLiteral("newReminder"));
        QVERIFY(field);
        // Waits until the field sits fully inside the window and its grandparent has grown taller
        // than 10, meaning the slide-in has run.
        QTRY_VERIFY(field->mapToScene(QPointF(0, field->height())).y() < size.height() &&
                    field->parentItem()->parentItem()->height() > 10);
        const auto type = [&](const QString& text) {
            for (const QChar character : text)
                QTest::keyClick(&view.window(), character.toLatin1());
        };
        const auto typeAndReturn = [&](const QString& text) {
            QTRY_VERIFY_WITH_TIMEOUT(clickIntoField(view, field), 15000);
            type(text);
            QTest::keyClick(&view.window(), Qt::Key_Return);
        };
        // A click on the body while nothing is edited, then an addition.
        QTest::mouseClick(&view.window(), Qt::LeftButton, Qt::NoModifier, body);
        typeAndReturn(QStringLiteral("Milk"));
        QTRY_COMPARE(store->writes.load(), 1);
        // A click on the body while typing ends the edit and adds nothing; the next Return adds.
        QTRY_COMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(clickIntoField(view, field), 15000);
        type(QStringLiteral("Eggs"));
        QTest::mouseClick(&view.window(), Qt::LeftButton, Qt::NoModifier, body);
        QTRY_VERIFY(!field->hasActiveFocus());
        // Losing focus to the body stored nothing.
        QCOMPARE(store->writes.load(), 1);
        typeAndReturn(QStringLiteral(" and bread"));
        QTRY_COMPARE(store->writes.load(), 2);
        // The typed "Eggs" stayed in the field, so " and bread" completed it.
        QCOMPARE(store->incompleteReminders(QStringLiteral("L")).last().titleString,
                 QStringLiteral("Eggs and bread"));
    }

    // With no list and none that can be made, a Return keeps the reminder apart from the field
    // and the widget says why; once the list can be made, "Try again" adds it.
    void aReminderThatCannotBeStoredIsKeptWithWhy()
    {
        auto store = std::make_shared<FakeEventStore>();
        // The store cannot make a default list and reports this reason instead.
        store->setDefaultListError(QStringLiteral("no list can be made in /tasks (Disk full)"));
        const InstalledEventStore installed(store);
        QVERIFY(grantReminders());
        RemindersWidget widget(true);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // With no list the title stays empty.
        QTRY_COMPARE(view.text(QStringLiteral("listTitle")), QString());
        QQuickItem* field = showNewReminderField(view);
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(clickIntoField(view, field), 15000);
        for (const QChar character : QStringLiteral("Buy milk"))
            QTest::keyClick(&view.window(), character.toLatin1());
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTRY_VERIFY(view.shows(QStringLiteral("unaddedText")));
        QVERIFY2(view.text(QStringLiteral("unaddedText")).contains(u"Disk full"),
                 qPrintable(view.text(QStringLiteral("unaddedText"))));
        // The field is emptied even though nothing was stored; the title is kept in the message
        // that carries the "Try again" button.
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(store->allReminders().isEmpty());

        store->setDefaultListError({});
        QVERIFY(view.click(QStringLiteral("retryButton")));
        QTRY_COMPARE(store->allReminders().size(), 1);
        QCOMPARE(store->allReminders().first().titleString, QStringLiteral("Buy milk"));
        // The retry makes a list named "Reminders" and stores the reminder in it.
        QTRY_COMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("Reminders"));
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("1"));
        QVERIFY(!view.shows(QStringLiteral("unaddedText")));
        QCOMPARE(field->property("text").toString(), QString());
    }

    // A reminder that cannot be stored, into the list or into one made for it, is held under
    // the header with why, never put back into the field: the next one typed stays apart, and
    // each is stored by its "Try again" once the folder can be written.
    void remindersThatCannotBeStoredStayApartFromTheField_data()
    {
        // Four rows: with or without a list folder, and a disk either made read-only or filled.
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("why");
        const QString readOnly = QStringLiteral("Read-only file system");
        const QString full = QStringLiteral("No space left on device");
        QTest::newRow("a list, read-only") << true << true << readOnly;
        QTest::newRow("a list, full disk") << true << false << full;
        QTest::newRow("no list, read-only") << false << true << readOnly;
        QTest::newRow("no list, full disk") << false << false << full;
    }
    void remindersThatCannotBeStoredStayApartFromTheField()
    {
        QFETCH(bool, hasList);
        QFETCH(bool, readOnly);
        QFETCH(QString, why);
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        QTemporaryDir scratch;
        const QString tasks = disk.filePath(QStringLiteral("tasks"));
        // With a list, a "chores" folder is made; without one, tasks stays empty and the store
        // would have to make "Reminders" when adding.
        QVERIFY(QDir().mkpath(tasks + (hasList ? QStringLiteral("/chores") : QString())));
        const QString list = hasList ? QStringLiteral("chores") : QStringLiteral("Reminders");
        Brannox::UserDefault<QString>(QString(EventManager::remindersFolderKey), QString())
            .setValue(tasks);
        Brannox::UserDefault<QString>(QString(EventManager::calendarsFolderKey), QString())
            .setValue(scratch.path());
        const InstalledEventStore installed(
            std::make_shared<Brannox::IcalFolderStore>(scratch.path(), tasks));
        // Access is granted and the lists read while the disk can still be written.
        QVERIFY(grantReminders());
        if (readOnly)
            QVERIFY(disk.makeReadOnly());
        else
            disk.fill();

        RemindersWidget widget(true);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_COMPARE(view.text(QStringLiteral("listTitle")), hasList ? list : QString());
        QQuickItem* field = showNewReminderField(view);
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(clickIntoField(view, field), 15000);
        const QStringList titles{QStringLiteral("Buy milk"), QStringLiteral("Call the bank")};
        QStringList told;
        for (const QString& title : titles) {
            for (const QChar character : title)
                QTest::keyClick(&view.window(), character.toLatin1());
            QTest::keyClick(&view.window(), Qt::Key_Return);
            // The failure shows before the next one is typed.
            QTRY_COMPARE(view.texts(QStringLiteral("unaddedText")).size(), told.size() + 1);
            told = view.texts(QStringLiteral("unaddedText"));
            QVERIFY2(told.last().startsWith(u'"' + title + QStringLiteral("\" was not added: ")) &&
                         told.last().contains(why),
                     qPrintable(told.last()));
            QCOMPARE(field->property("text").toString(), QString());
            QVERIFY(field->hasActiveFocus());
        }
        // Hidden entries are listed too, so any leftover file from a failed write would show.
        QCOMPARE(QDir(tasks).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 hasList ? QStringList{QStringLiteral("chores")} : QStringList());
        // Nothing was stored, so the count stays at zero.
        QCOMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("0"));

        if (readOnly)
            QVERIFY(disk.makeWritable());
        else
            disk.empty();
        // Each "Try again" in turn: the one left moves up.
        for (qsizetype left = titles.size(); left > 0; --left) {
            QVERIFY(view.click(QStringLiteral("retryButton")));
            QTRY_COMPARE(view.texts(QStringLiteral("unaddedText")).size(), left - 1);
        }
        // The field keeps focus through both retries.
        QVERIFY(field->hasActiveFocus());
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("2"));
        QCOMPARE(todomanLists(tasks, scratch.path()),
                 (QStringList{list + QStringLiteral(": Buy milk"),
                              list + QStringLiteral(": Call the bank")}));
    }

private:
    // One engine serves every view in every test; initTestCase sets its import path once.
    QQmlEngine m_engine;
};

TIRVELLE_TEST_MAIN(TestCalendarWidgetViews)

#include "tst_CalendarWidgetViews.moc"
