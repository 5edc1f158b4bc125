/*
 * Turns the events fetched for a calendar widget into the day-by-day list it shows. reload fetches
 * through the widget's event manager into m_events. regroup then splits each event into local-day
 * parts with dayRanges, drops parts already ended by m_today, formats each row's time column, and
 * publishes both the nested days list and the flat entries list. setWidget and setShown decide
 * when fetches happen, and while shown the ticker calls tick every refreshPeriod to fetch again
 * and move today forward.
 */
#include "Brannox/Calendar/CalendarEventList.h"

#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/DateFormatter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

namespace Brannox {

namespace {

QDateTime startOfDay(const QDateTime& moment)
{
    return moment.toLocalTime().date().startOfDay();
}

} // namespace

QString CalendarEventList::timeText(const QDateTime& moment)
{
    // The locale's own short time ("2:00 PM", "14:00"), never with seconds.
    QString locale = WeekCalendar::currentLocaleName().section(u'@', 0, 0).section(u'.', 0, 0);
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        locale = QStringLiteral("en_US_POSIX");
    DateFormatter formatter;
    formatter.setLocale(locale);
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setLocalizedDateFormatFromTemplate(QStringLiteral("jmm"));
    // The local wall time, formatted as it stands.
    const QDateTime local = moment.toLocalTime();
    // The wall time is relabelled as UTC and formatted in UTC, so no second conversion shifts it:
    // 14:00 local prints as 14:00.
    return formatter.string(QDateTime(local.date(), local.time(), QTimeZone::utc()));
}

QList<CalendarEventList::DayRange> CalendarEventList::dayRanges(const EMEvent& event)
{
    const QDateTime& start = event.startDate;
    const QDateTime& end = event.endDate;
    if (!start.isValid() || !end.isValid())
        return {};
    if (start == end) {
        // A zero-length event gets its whole day, so it still appears under that day.
        const QDateTime day = startOfDay(start);
        return {{day, day.date().addDays(1).startOfDay()}};
    }
    QList<DayRange> ranges;
    // Step by calendar days: a day across a clock change is 23 or 25 hours long.
    for (QDateTime day = startOfDay(start); day < end; day = day.date().addDays(1).startOfDay()) {
        const QDateTime next = day.date().addDays(1).startOfDay();
        // Each part is clipped to the event. From 22:00 Monday to 02:00 Wednesday gives Monday
        // 22:00 to midnight, all of Tuesday, and Wednesday midnight to 02:00. An event ending
        // exactly at midnight gets no empty part for the next day.
        ranges.append({std::max(start, day), std::min(end, next)});
    }
    return ranges;
}

std::map<QDate, QList<EMEvent>> CalendarEventList::eventsByDay(const QList<EMEvent>& events,
                                                               const QDateTime& today)
{
    // std::map keeps dates ascending, and a multi-day event is appended under each day it touches.
    std::map<QDate, QList<EMEvent>> days;
    for (const EMEvent& event : events) {
        for (const DayRange& range : dayRanges(event)) {
            // today is a moment rather than a day start, so a part that ended earlier today drops
            // out: 09:00 to 10:00, seen at 11:00, is gone.
            if (today < range.upper)
                days[range.lower.toLocalTime().date()].append(event);
        }
    }
    return days;
}

QStringList CalendarEventList::eventTimes(const EMEvent& event, const QDate& day)
{
    const QDateTime now = Clock::shared().now();
    // A missing time is taken as now, so the comparisons below always have two moments.
    const QDateTime start = event.startDate.isValid() ? event.startDate : now;
    const QDateTime end = event.endDate.isValid() ? event.endDate : now;
    const QDateTime dayStart = day.startOfDay();
    const QDateTime next = day.addDays(1).startOfDay();
    const QString allDay = QCoreApplication::translate("CalendarWidget", "All day");
    const QString continued = QCoreApplication::translate("CalendarWidget", "...");
    // The event is all day when flagged, or when it starts before this day and ends after it.
    if (event.isAllDay || (start < dayStart && end > next))
        return {allDay};
    // The comparisons are strict: an event from 22:00 to the next midnight shows both of its times
    // rather than "...".
    if (end > next)
        return {timeText(start), continued};
    if (start < dayStart)
        return {continued, timeText(end)};
    return {timeText(start), timeText(end)};
}

QString CalendarEventList::dayHeading(const QDate& day)
{
    // Uses the default QLocale, not the locale timeText derives; in English this gives e.g.
    // "MONDAY, JAN 5".
    return QLocale().toString(day, QStringLiteral("dddd, MMM d")).toUpper();
}

// m_today starts at construction time and moves forward on each show and each tick.
CalendarEventList::CalendarEventList(QObject* parent)
    : QObject(parent)
    , m_today(Clock::shared().now())
{}

CalendarEventList::~CalendarEventList() = default;

void CalendarEventList::setWidget(CalendarWidget* widget)
{
    if (m_widget == widget)
        return;
    // The old widget's connections go first, so its signals no longer reach this list.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // m_widget is a QPointer, so it reads null once the widget is destroyed, and reload then does
    // nothing.
    m_widget = widget;
    if (widget) {
        // While hidden nothing is fetched: coming back fetches anew.
        const auto reloadWhileShown = [this] {
            if (m_shown)
                reload();
        };
        // this is the context object, so Qt also drops these connections when the list is
        // destroyed.
        m_connections.append(
            connect(widget, &CalendarWidget::displayingCalendarsChanged, this, reloadWhileShown));
        m_connections.append(connect(widget->eventManager(), &EventManager::calendarsChanged, this,
                                     reloadWhileShown));
    }
    Q_EMIT widgetChanged();
    if (m_shown)
        reload();
}

void CalendarEventList::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown) {
        // The subscription is held only while shown; resetting it below ends the ticks.
        m_refresh = Ticker::shared().subscribe({refreshPeriod, std::nullopt}, [this] { tick(); });
        // Coming back after a while: the day may have turned.
        m_today = Clock::shared().now();
        Q_EMIT todayChanged();
        // This only starts a fetch; the rows change when its result arrives and regroup runs.
        reload();
    } else {
        m_refresh.reset();
    }
    Q_EMIT shownChanged();
}

void CalendarEventList::tick()
{
    // The fetch starts first, and then the events already held are regrouped against the new time.
    // Ended parts drop out and a new day shows without waiting for the result.
    reload();
    m_today = Clock::shared().now();
    Q_EMIT todayChanged();
    regroup();
}

void CalendarEventList::reload()
{
    if (!m_widget)
        return;
    // Fetches from the widget's selected calendars. The callback replaces m_events wholesale and
    // regroups before announcing the load.
    m_fetch.watch(m_widget->eventManager()->fetchEvents(m_widget->selectedCalendars()),
                  [this](QList<EMEvent> events) {
                      m_events = std::move(events);
                      regroup();
                      Q_EMIT eventsLoaded();
                  });
}

void CalendarEventList::regroup()
{
    QVariantList days;
    for (const auto& [day, events] : eventsByDay(m_events, m_today)) {
        QVariantList rows;
        for (const EMEvent& event : events) {
            const QStringList times = eventTimes(event, day);
            // The ISO day is added to the event id, so a multi-day event gets a distinct rowId on
            // each day.
            rows.append(QVariantMap{
                {QStringLiteral("rowId"), event.id + day.toString(Qt::ISODate)},
                {QStringLiteral("title"), event.titleString.value_or(QString())},
                {QStringLiteral("firstLine"), times.value(0)},
                {QStringLiteral("secondLine"), times.value(1)},
                {QStringLiteral("calendarColor"), event.calendar.calendarColor.isValid()
                                                      ? event.calendar.calendarColor
                                                      : QColor(Qt::black)},
            });
        }
        days.append(QVariantMap{{QStringLiteral("key"), day},
                                {QStringLiteral("heading"), dayHeading(day)},
                                {QStringLiteral("rows"), rows}});
    }
    // Equal content means no signal and unchanged entries, so a tick with nothing new does not
    // rebuild the view.
    if (days == m_days)
        return;
    m_days = days;
    m_entries.clear();
    for (const QVariant& day : std::as_const(m_days)) {
        QVariantMap heading = day.toMap();
        // The heading entry drops its rows and uses its date key as its rowId; its rows follow it
        // as separate entries.
        const QVariantList rows = heading.take(QStringLiteral("rows")).toList();
        heading.insert(QStringLiteral("isHeading"), true);
        heading.insert(QStringLiteral("rowId"), heading.value(QStringLiteral("key")));
        m_entries.append(heading);
        for (const QVariant& row : rows) {
            QVariantMap entry = row.toMap();
            entry.insert(QStringLiteral("isHeading"), false);
            m_entries.append(entry);
        }
    }
    Q_EMIT daysChanged();
}

} // namespace Brannox
