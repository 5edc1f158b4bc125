/*
 * Exposes Weekdays to QML as raw integers: each call wraps its numbers in Weekdays, does the set
 * work there, and returns raw values.
 */
#include "Brannox/Controls/WeekdaysBridge.h"

#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Controls/Weekdays.h"

namespace Brannox {

namespace {

QVariantList rawValues(const QList<Weekdays>& days)
{
    QVariantList result;
    for (const Weekdays day : days)
        result.append(day.rawValue());
    return result;
}

} // namespace

QVariantList WeekdaysBridge::orderedDays() const
{
    return rawValues(Weekdays::orderedDays());
}

QVariantList WeekdaysBridge::days(qint64 set) const
{
    return rawValues(Weekdays(set).days());
}

bool WeekdaysBridge::contains(qint64 set, qint64 day) const
{
    return Weekdays(set).contains(Weekdays(day));
}

qint64 WeekdaysBridge::toggled(qint64 set, qint64 day) const
{
    Weekdays result(set);
    // contains is true for a zero day, so toggling 0 returns set unchanged. A multi-day value is
    // removed only when every one of its bits is present; otherwise it is added.
    if (result.contains(Weekdays(day)))
        result.remove(Weekdays(day));
    else
        result.insert(Weekdays(day));
    return result.rawValue();
}

QString WeekdaysBridge::symbol(qint64 day) const
{
    const std::optional<int> number = Weekdays(day).weekdayIndex();
    // Uses format-context symbols, Sunday first, indexed by weekday number.
    return number ? WeekCalendar::current().veryShortWeekdaySymbols().value(*number) : QString();
}

} // namespace Brannox
