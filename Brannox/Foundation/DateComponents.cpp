#include "Brannox/Foundation/DateComponents.h"

#include <QJsonValue>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <optional>

namespace Brannox {

namespace {

bool inRange(const std::optional<int>& part, int low, int high)
{
    return !part || (*part >= low && *part <= high);
}

// The candidate values of one time-of-day part, ascending.
QList<int> candidates(const std::optional<int>& part, bool largerPartGiven, int count)
{
    if (part)
        return {*part};
    if (largerPartGiven)
        return {0};
    QList<int> all;
    for (int i = 0; i < count; ++i)
        all.append(i);
    return all;
}

} // namespace

// The local time on `date`, worked out from the zone's offsets alone, so that the answer never
// depends on what the C library was asked before. A wall time that occurs twice (the hour the
// clocks go back) is its first occurrence, so it rings once. One that falls in a gap (02:30 on
// a night that jumps from 02:00 to 03:00) moves forward with the clock, by the gap (to 03:30):
// an alarm rings when the clock passes its time instead of skipping the day.
QDateTime DateComponents::localTime(const QDate& date, const QTime& time)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime wall(date, time, Qt::UTC);
    // The offsets in force around that day: before and after any change within it.
    const int before = zone.offsetFromUtc(wall.addSecs(-36 * 3600));
    const int after = zone.offsetFromUtc(wall.addSecs(36 * 3600));
    std::optional<QDateTime> first;
    for (const int offset : {before, after}) {
        const QDateTime instant = wall.addSecs(-offset);
        if (zone.offsetFromUtc(instant) == offset && (!first || instant < *first))
            first = instant;
    }
    // In a gap: read with the offset before the jump.
    return first.value_or(wall.addSecs(-before)).toLocalTime();
}

bool DateComponents::isValid() const
{
    return !isEmpty() && inRange(hour, 0, 23) && inRange(minute, 0, 59) && inRange(second, 0, 59) &&
           inRange(weekday, 1, 7);
}

std::optional<QDateTime> DateComponents::nextDate(const QDateTime& after) const
{
    if (!isValid() || !after.isValid())
        return std::nullopt;
    const QDateTime local = after.toLocalTime();
    const QList<int> hours = candidates(hour, false, 24);
    const QList<int> minutes = candidates(minute, bool(hour), 60);
    const QList<int> seconds = candidates(second, hour || minute, 60);
    for (int day = 0; day <= 8; ++day) {
        const QDate date = local.date().addDays(day);
        // Qt counts Monday as 1 and Sunday as 7; here Sunday is 1.
        if (weekday && date.dayOfWeek() % 7 + 1 != *weekday)
            continue;
        for (int h : hours) {
            for (int m : minutes) {
                for (int s : seconds) {
                    const QDateTime candidate = localTime(date, QTime(h, m, s));
                    if (candidate > after)
                        return candidate;
                }
            }
        }
    }
    return std::nullopt;
}

QString DateComponents::description() const
{
    QStringList parts;
    const std::array<std::pair<const char*, std::optional<int>>, 4> named{
        {{"hour", hour}, {"minute", minute}, {"second", second}, {"weekday", weekday}}};
    for (const auto& [name, value] : named) {
        if (value)
            parts.append(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(*value));
    }
    return parts.join(u' ');
}

QJsonObject DateComponents::toJson() const
{
    QJsonObject object;
    if (hour)
        object.insert(QStringLiteral("hour"), *hour);
    if (minute)
        object.insert(QStringLiteral("minute"), *minute);
    if (second)
        object.insert(QStringLiteral("second"), *second);
    if (weekday)
        object.insert(QStringLiteral("weekday"), *weekday);
    return object;
}

std::optional<DateComponents> DateComponents::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    auto part = [&object](const char* name, std::optional<int>& into) {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        const qint64 number = value.toInteger(-1);
        if (!value.isDouble() || number < 0 || number > 59)
            return false;
        into = int(number);
        return true;
    };
    DateComponents components;
    if (!part("hour", components.hour) || !part("minute", components.minute) ||
        !part("second", components.second) || !part("weekday", components.weekday) ||
        !components.isValid()) {
        return std::nullopt;
    }
    return components;
}

} // namespace Brannox
