#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTime>

#include <optional>

namespace Brannox {

/// What a store keeps: events (the calendar widget) or tasks (the reminders widget).
enum class CalendarEntityType
{
    event,
    reminder
};

/// One calendar or one reminders list.
struct EMCalendar
{
    /// Stable across runs: the widgets store it.
    QString calendarIdentifier;
    QString title;
    /// Invalid when the calendar has no colour of its own.
    QColor calendarColor;

    friend bool operator==(const EMCalendar&, const EMCalendar&) = default;
};

/// One occurrence of an event. A repeating event gives one per occurrence, each with its own
/// `id`.
struct EMEvent
{
    QString id;
    std::optional<QString> titleString;
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    EMCalendar calendar;

    friend bool operator==(const EMEvent&, const EMEvent&) = default;
};

/// When a reminder is due: a day, with a time of day when the store gives one (local time).
struct ReminderDue
{
    QDate date;
    std::optional<QTime> time;

    /// The due moment in local time: the day's start when there is no time.
    QDateTime dateTime() const;

    friend bool operator==(const ReminderDue&, const ReminderDue&) = default;
};

struct EMReminder
{
    QString id;
    QString titleString;
    bool isCompleted = false;
    std::optional<QString> notes;
    /// 0 = none, 1 the highest to 9 the lowest.
    int priority = 0;
    std::optional<ReminderDue> due;
    QString calendarIdentifier;

    /// The mark shown before the title: "!!!" for 1-4, "!!" for 5, "!" for 6-9, none for 0.
    std::optional<QString> priorityString() const;

    friend bool operator==(const EMReminder&, const EMReminder&) = default;
};

} // namespace Brannox

Q_DECLARE_METATYPE(Brannox::EMCalendar)
