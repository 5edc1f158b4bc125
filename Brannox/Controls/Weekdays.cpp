/*
 * Lists single-day sets in week order. orderedDays maps the calendar's weekday numbers to one-bit
 * sets, days keeps those the set contains, and the overloads without a calendar use the
 * environment's calendar.
 */
#include "Brannox/Controls/Weekdays.h"

#include "Brannox/Controls/WeekCalendar.h"

namespace Brannox {

QList<Weekdays> Weekdays::orderedDays(const WeekCalendar& calendar)
{
    QList<Weekdays> result;
    for (const int number : calendar.orderedWeekdayIndices())
        result.append(day(number));
    return result;
}

QList<Weekdays> Weekdays::orderedDays()
{
    return orderedDays(WeekCalendar::current());
}

QList<Weekdays> Weekdays::days(const WeekCalendar& calendar) const
{
    QList<Weekdays> result;
    for (const Weekdays member : orderedDays(calendar)) {
        if (contains(member))
            result.append(member);
    }
    return result;
}

QList<Weekdays> Weekdays::days() const
{
    return days(WeekCalendar::current());
}

std::optional<int> Weekdays::weekdayIndex() const
{
    for (int number = 0; number < 7; ++number) {
        // Only one of the seven single bits matches; empty, multi-day or high-bit values give
        // none.
        if (m_rawValue == day(number).rawValue())
            return number;
    }
    return std::nullopt;
}

} // namespace Brannox
