/*
 * Builds sample data for display without the user's stores: one calendar made once per process,
 * all-day events on fixed day-and-month pairs placed relative to a given moment, and reminders
 * that all point to that calendar. Events and reminders get fresh identifiers at each call; only
 * the calendar's identifier stays the same.
 */
#include "Brannox/Calendar/PreviewCalendarData.h"

#include <QUuid>

namespace Brannox::PreviewCalendarData {

namespace {

QString newIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

const EMCalendar& sampleCalendar()
{
    // A function-local static is built on first use only, so every caller shares one calendar
    // identifier for the process's lifetime.
    static const EMCalendar calendar{newIdentity(), QStringLiteral("To-do"),
                                     QColor::fromRgbF(1, 0, 0, 1)};
    return calendar;
}

EMEvent sampleEvent(const QString& title, int day, int month, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime start;
    // The next such day's start after now: this year's unless it has begun, else the next one
    // that has the day. A day starts at its midnight, or later where the clock skips midnight.
    for (int year = local.date().year(); year <= local.date().year() + 8 && !start.isValid();
         ++year) {
        const QDate date(year, month, day);
        // Dates missing from a year, such as 29 February outside leap years, are skipped. Example:
        // with now at 20 March 2025, 14 March 2025 has begun, so 14 March 2026 is chosen. If no
        // year in range fits, start stays invalid.
        if (date.isValid() && date.startOfDay() > local)
            start = date.startOfDay();
    }
    EMEvent event;
    event.titleString = title;
    event.startDate = start;
    // Ends at the next day's start; stays invalid with the start.
    event.endDate = start.isValid() ? start.date().addDays(1).startOfDay() : QDateTime();
    event.isAllDay = true;
    event.calendar = sampleCalendar();
    // Appends the start in UTC to the UUID; without a start the identifier is the UUID alone.
    event.id = newIdentity() + (start.isValid() ? start.toUTC().toString(Qt::ISODate) : QString());
    return event;
}

QList<EMEvent> sampleEvents(const QDateTime& now)
{
    struct Day
    {
        const char* title;
        int day;
        int month;
    };
    static constexpr Day days[] = {
        {"National Hugging Day", 21, 1},
        {"Random Acts of Kindness Day", 17, 2},
        {"Pi Day", 14, 3},
        {"April Fools' Day", 1, 4},
        {"Star Wars Day", 4, 5},
        {"National Mimosa Day", 16, 5},
        {"Best Friends Day", 8, 6},
        {"Free Slurpee Day", 11, 7},
        {"Embrace Your Geekness Day", 13, 7},
        {"International Dog Day", 26, 8},
        {"International Talk Like a Pirate Day", 19, 9},
        {"National Chocolate Cupcake Day", 18, 10},
        {"World Kindness Day", 13, 11},
        {"National Ugly Christmas Sweater Day", 15, 12},
    };
    QList<EMEvent> events;
    // Kept in the table's order, January first; nothing here sorts by now.
    for (const Day& day : days)
        events.append(sampleEvent(QString::fromUtf8(day.title), day.day, day.month, now));
    return events;
}

QList<EMReminder> sampleReminders()
{
    const QList<std::pair<QString, std::optional<QString>>> entries{
        {QStringLiteral("Facetime grandma"), QStringLiteral("Notes")},
        {QStringLiteral("Pickup 🍔 for dinner"), std::nullopt},
        {QStringLiteral("Get babysitter for date night"), std::nullopt},
        {QStringLiteral("Clean the garage"), std::nullopt},
        {QStringLiteral("Take out trash"), std::nullopt},
        {QStringLiteral("Call mom"), std::nullopt},
        {QStringLiteral("Prepare for meeting"), std::nullopt},
        {QStringLiteral("Buy 🍕 ingredients"), std::nullopt},
    };
    QList<EMReminder> reminders;
    for (const auto& [title, notes] : entries) {
        EMReminder reminder;
        reminder.id = newIdentity();
        reminder.titleString = title;
        // Only the first entry has notes; the others hold nullopt.
        reminder.notes = notes;
        reminder.calendarIdentifier = sampleCalendar().calendarIdentifier;
        reminders.append(reminder);
    }
    return reminders;
}

} // namespace Brannox::PreviewCalendarData
