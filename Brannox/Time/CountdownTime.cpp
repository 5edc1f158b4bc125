/*
 * Calendar arithmetic for the countdown. Days are counted on the wall clock of a given zone, so a
 * day across a daylight-saving change is 23 or 25 hours, while hours, minutes and seconds are
 * elapsed time. `calendarDays` feeds both `difference` and the days case of `span`. `gauge`
 * combines the two: the field of a difference is measured against a cap or a span.
 */
#include "Brannox/Time/CountdownTime.h"

#include <cstdlib>

namespace Brannox {

namespace {

// The calendar days from `from` to `to`: the most days that, added on the wall clock of the
// zone, do not pass `to` (the fewest negative days, going back).
qint64 calendarDays(const QDateTime& from, const QDateTime& to, const QTimeZone& zone)
{
    const QDateTime start = from.toTimeZone(zone);
    // The date difference can overshoot when `to`'s time of day is earlier than `from`'s. For
    // example, from 10:00 on one day to 09:00 two days later gives 2, but adding 2 days lands at
    // 10:00, which is past `to`, so the result is 1.
    qint64 days = start.date().daysTo(to.toTimeZone(zone).date());
    if (to >= from) {
        while (days > 0 && start.addDays(days) > to)
            --days;
    } else {
        while (days < 0 && start.addDays(days) < to)
            ++days;
    }
    return days;
}

} // namespace

qint64 CountdownTime::Difference::field(Unit unit) const
{
    switch (unit) {
    case Unit::days:
        return days;
    case Unit::hours:
        return hours;
    case Unit::minutes:
        return minutes;
    case Unit::seconds:
        return seconds;
    }
    return 0;
}

double CountdownTime::Gauge::fraction() const
{
    // The zero check keeps the gauge from dividing by zero when both dates are missing.
    return total == 0 ? 0.0 : double(value) / double(total);
}

qint64 CountdownTime::cap(Unit unit)
{
    switch (unit) {
    case Unit::days:
        return 365;
    case Unit::hours:
        return 24;
    case Unit::minutes:
    case Unit::seconds:
        return 60;
    }
    return 0;
}

QString CountdownTime::unitName(Unit unit)
{
    switch (unit) {
    case Unit::days:
        return QStringLiteral("days");
    case Unit::hours:
        return QStringLiteral("hrs");
    case Unit::minutes:
        return QStringLiteral("min");
    case Unit::seconds:
        return QStringLiteral("sec");
    }
    return {};
}

CountdownTime::Difference CountdownTime::difference(const QDateTime& from, const QDateTime& to,
                                                    const QTimeZone& zone)
{
    const qint64 days = calendarDays(from, to, zone);
    // What is left after the days is elapsed time; truncated towards zero like the days.
    const qint64 seconds = from.toTimeZone(zone).addDays(days).msecsTo(to) / 1000;
    return {days, seconds / 3600, seconds / 60 % 60, seconds % 60};
}

qint64 CountdownTime::span(Unit unit, const QDateTime& from, const QDateTime& to,
                           const QTimeZone& zone)
{
    const qint64 seconds = from.msecsTo(to) / 1000;
    switch (unit) {
    case Unit::days:
        return calendarDays(from, to, zone);
    case Unit::hours:
        return seconds / 3600;
    case Unit::minutes:
        return seconds / 60;
    case Unit::seconds:
        return seconds;
    }
    return 0;
}

CountdownTime::Gauge CountdownTime::gauge(Unit unit, bool isCountdown,
                                          const std::optional<QDateTime>& startDate,
                                          const std::optional<QDateTime>& date,
                                          const QDateTime& now, const QTimeZone& zone)
{
    if (!startDate || !date)
        return {};
    if (isCountdown) {
        // A countdown set 3 days ahead has a days total of min(365, 3) = 3, while its hours total
        // is min(24, 72) = 24.
        const qint64 total = std::min(cap(unit), span(unit, *startDate, *date, zone));
        const qint64 remaining = difference(now, *date, zone).field(unit);
        // Past the date, the remaining field is negative and is shown as 0.
        return {std::max<qint64>(remaining, 0), total};
    }
    const qint64 elapsed = difference(*date, now, zone).field(unit);
    return {std::max<qint64>(elapsed, 0), cap(unit)};
}

QString CountdownTime::numberText(qint64 value)
{
    if (value <= 999)
        return QString::number(value);
    // "%.1f" of 1000 gives "1.0K", and removing ".0" leaves "1K".
    return QString::asprintf("%.1fK", double(value) / 1000).remove(QStringLiteral(".0"));
}

} // namespace Brannox
