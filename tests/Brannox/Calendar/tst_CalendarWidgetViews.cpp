#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/UserDefault.h"
#include "tests/Brannox/Calendar/FakeEventStore.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QQuickItem>

using Brannox::CalendarWidget;
using Brannox::EventManager;
using Brannox::Reminder;
using Brannox::RemindersWidget;
using Brannox::WidgetSizeType;
using Tirvelle::Test::FakeEventStore;
using Tirvelle::Test::HostedWidgetView;
using Tirvelle::Test::InstalledEventStore;
using Tirvelle::Test::testCalendar;

namespace {

void sized(Brannox::BaseWidget& widget, WidgetSizeType size)
{
    widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
}

} // namespace

class TestCalendarWidgetViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanup()
    {
        for (EventManager* manager :
             {&EventManager::sharedEvents(), &EventManager::sharedReminders()}) {
            if (manager->isAskingAccess())
                manager->answerAccess(false);
        }
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::calendarsAccessKey));
        Brannox::UserDefaults::standard().removeObject(QString(EventManager::remindersAccessKey));
        EventManager::sharedEvents().reloadCalendars();
        EventManager::sharedReminders().reloadCalendars();
    }

    void previewShowsTheSampleDaysByDay()
    {
        CalendarWidget widget(true);
        sized(widget, WidgetSizeType::medium);
        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        QTRY_VERIFY(!view.texts(QStringLiteral("eventTitle")).isEmpty());
        QVERIFY(!view.shows(QStringLiteral("monthGrid")));
        QVERIFY(!view.shows(QStringLiteral("permissionMessage")));
        QVERIFY(!view.shows(QStringLiteral("accessQuestion")));
    }

    void smallShowsTheMonth()
    {
        CalendarWidget widget(true);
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
        store->setReminders({Reminder{QStringLiteral("1"),
                                      QStringLiteral("Water plants"),
                                      false,
                                      QStringLiteral("The big ones"),
                                      1,
                                      {},
                                      QStringLiteral("L")},
                             Reminder{QStringLiteral("2"),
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
        QCOMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("To-do"));
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("8"));

        Brannox::UserDefault<int>(QString(EventManager::remindersAccessKey), 0)
            .setValue(EventManager::authorized);
        EventManager::sharedReminders().reloadCalendars();
        QTRY_COMPARE(view.text(QStringLiteral("reminderCount")), QStringLiteral("2"));
        QCOMPARE(view.text(QStringLiteral("listTitle")), QStringLiteral("Chores"));
        QCOMPARE(view.texts(QStringLiteral("reminderTitle")),
                 (QStringList{QStringLiteral("Water plants"), QStringLiteral("Pay rent")}));
    }

private:
    QQmlEngine m_engine;
};

TIRVELLE_TEST_MAIN(TestCalendarWidgetViews)

#include "tst_CalendarWidgetViews.moc"
