/*
 * Checks and builds local date-times from separate fields, and steps one field at a time.
 * rejectedDateField checks year, month and day in that order, then hands the hour and minute to
 * rejectedTimeField. localDate builds a moment only when no field is refused. stepped reads a
 * date's local fields, changes one, and rebuilds the result through localDate.
 */
#include "Brannox/Time/DateFields.h"

#include "Brannox/Foundation/DateComponents.h"

#include <algorithm>

namespace Brannox {

namespace {

int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

int wrapped(int value, int count)
{
    // Keeps the result in 0...count-1 for negative values too: wrapped(-1, 12) is -1 % 12 = -1,
    // plus 12 gives 11, and 11 % 12 stays 11.
    return ((value % count) + count) % count;
}

} // namespace

QString DateFields::rejectedDateField(int year, int month, int day, int hour, int minute)
{
    if (year < firstYear || year > lastYear)
        return QStringLiteral("year");
    if (month < 1 || month > 12)
        return QStringLiteral("month");
    if (day < 1 || day > daysInMonth(year, month))
        return QStringLiteral("day");
    return rejectedTimeField(hour, minute);
}

QString DateFields::rejectedTimeField(int hour, int minute)
{
    if (hour < 0 || hour > 23)
        return QStringLiteral("hour");
    if (minute < 0 || minute > 59)
        return QStringLiteral("minute");
    return {};
}

QDateTime DateFields::localDate(int year, int month, int day, int hour, int minute)
{
    if (!rejectedDateField(year, month, day, hour, minute).isEmpty())
        return {};
    return DateComponents::localTime(QDate(year, month, day), QTime(hour, minute));
}

QDateTime DateFields::stepped(const QDateTime& date, const QString& field, int delta)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    int year = local.date().year();
    int month = local.date().month();
    int day = local.date().day();
    int hour = local.time().hour();
    int minute = local.time().minute();
    if (field == u"year")
        year = std::clamp(year + delta, firstYear, lastYear);
    else if (field == u"month")
        month = wrapped(month - 1 + delta, 12) + 1;
    else if (field == u"day")
        day = wrapped(day - 1 + delta, daysInMonth(year, month)) + 1;
    else if (field == u"hour")
        hour = wrapped(hour + delta, 24);
    else if (field == u"minute")
        minute = wrapped(minute + delta, 60);
    else
        return date;
    // The day is cut back after the year or month changes: stepping the month by +1 from January
    // 31 gives February, and day 31 becomes 28 or 29.
    day = std::min(day, daysInMonth(year, month));
    return localDate(year, month, day, hour, minute);
}

} // namespace Brannox
