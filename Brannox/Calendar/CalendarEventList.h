#pragma once

#include "Brannox/Calendar/CalendarItems.h"
#include "Brannox/Calendar/CalendarWidget.h"
#include "Brannox/Foundation/LatestResult.h"
#include "Brannox/Foundation/Ticker.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>

namespace Brannox {

/// What the calendar widget's list shows: the fetched events by day from `today` on, with the
/// time column of each row. It fetches when shown, when the widget's choice or the manager's
/// calendars change and every 60 seconds while shown; a fetch that finishes after a newer one
/// was started is dropped.
class CalendarEventList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::CalendarWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QDateTime today READ today NOTIFY todayChanged)
    // Each: {key (date), heading, rows: [{rowId, title, firstLine, secondLine, calendarColor}]}.
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    // The same, one entry per heading and row, for one list: {isHeading, key, heading, rowId,
    // title, firstLine, secondLine, calendarColor}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY daysChanged)

public:
    static constexpr std::chrono::seconds refreshPeriod{60};

    /// The half-open parts of an event, one per local day it touches; none without times.
    struct DayRange
    {
        QDateTime lower;
        QDateTime upper;
    };
    static QList<DayRange> dayRanges(const EMEvent& event);
    /// The events by local day, earliest first, leaving out parts that ended by `today`.
    static std::map<QDate, QList<EMEvent>> eventsByDay(const QList<EMEvent>& events,
                                                       const QDateTime& today);
    /// The time column of an event on one day: one or two lines.
    static QStringList eventTimes(const EMEvent& event, const QDate& day);
    static QString dayHeading(const QDate& day);
    /// A time of day in the locale's short form, in local time.
    static QString timeText(const QDateTime& moment);

    explicit CalendarEventList(QObject* parent = nullptr);
    ~CalendarEventList() override;

    CalendarWidget* widget() const { return m_widget; }
    void setWidget(CalendarWidget* widget);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    QDateTime today() const { return m_today; }
    QVariantList days() const { return m_days; }
    QVariantList entries() const { return m_entries; }
    const QList<EMEvent>& events() const { return m_events; }

    Q_INVOKABLE void reload();

Q_SIGNALS:
    void widgetChanged();
    void shownChanged();
    void todayChanged();
    void daysChanged();
    /// A fetch's events were taken (not one that was dropped).
    void eventsLoaded();

private:
    void tick();
    void regroup();

    QPointer<CalendarWidget> m_widget;
    QList<QMetaObject::Connection> m_connections;
    bool m_shown = false;
    QDateTime m_today;
    QList<EMEvent> m_events;
    QVariantList m_days;
    QVariantList m_entries;
    LatestResult<QList<EMEvent>> m_fetch{this};
    std::unique_ptr<Ticker::Subscription> m_refresh;
};

} // namespace Brannox
