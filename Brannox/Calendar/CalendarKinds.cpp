#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/WidgetFamilies.h"

#include <QCoreApplication>

namespace Brannox {

namespace {

// New widgets are large; a stored one without a size has the window's default size.
Components storedWithoutSize()
{
    return {{QStringLiteral("size"), toRaw(WidgetWindow::defaultWindow().sizeType())}};
}

} // namespace

// The calendar and reminders widgets. Their type texts are stored and never change; neither is
// in the first-run set. Without the user's consent both show the sample data, which is what the
// benchmark's widgets show.
QList<WidgetKind> calendarKinds()
{
    WidgetKind calendar = WidgetKind::of<CalendarWidget>(
        CalendarWidget::type,
        QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Calendar/CalendarWidgetView.qml")));
    calendar.title = QCoreApplication::translate("CalendarWidget", "Calendar");
    calendar.subtitle =
        QCoreApplication::translate("CalendarWidget", "Keep an eye on your upcoming events.");
    calendar.sizes = BaseWidget::sizeTypesUpToXLarge();
    calendar.gallery = {{.place = 16}};
    calendar.sample = {{CalendarWidget::tintAllEventsKey, true}};
    calendar.decodedDefaults = storedWithoutSize();

    WidgetKind reminders = WidgetKind::of<RemindersWidget>(
        RemindersWidget::type,
        QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Calendar/RemindersWidgetView.qml")));
    reminders.title = QCoreApplication::translate("RemindersWidget", "Reminders");
    reminders.subtitle = QCoreApplication::translate("RemindersWidget", "A glimpse at your tasks.");
    reminders.sizes = {WidgetSizeType::medium, WidgetSizeType::large, WidgetSizeType::xLarge};
    reminders.gallery = {{.place = 17}};
    reminders.decodedDefaults = storedWithoutSize();

    return {calendar, reminders};
}

} // namespace Brannox
