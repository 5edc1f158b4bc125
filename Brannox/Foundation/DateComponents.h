#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace Brannox {

/// The parts of a local time that a calendar trigger matches: hour (0-23), minute, second and
/// weekday (1 = Sunday ... 7 = Saturday). A missing part matches any value when a larger part
/// is missing too, and 0 when a larger part is given: {hour 7} is 07:00:00 every day,
/// {minute 5} is five past every hour, {weekday 2} is Monday at midnight. A time that a
/// daylight-saving jump skips moves forward by the jump; one that occurs twice (the clocks go
/// back) matches only its first occurrence.
struct DateComponents
{
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> weekday;

    bool isEmpty() const { return !hour && !minute && !second && !weekday; }
    /// Every given part is in range and at least one is given.
    bool isValid() const;
    /// The first local time strictly after `after` that matches, within the next eight days.
    std::optional<QDateTime> nextDate(const QDateTime& after) const;
    /// The moment the local wall clock shows `time` on `date`, in the system's zone, as the
    /// rule above says (a skipped time moves on by the jump, a repeated one is the first).
    static QDateTime localTime(const QDate& date, const QTime& time);
    /// "hour: 7 minute: 30 second: 2" - the given parts, for listings.
    QString description() const;

    QJsonObject toJson() const;
    static std::optional<DateComponents> fromJson(const QJsonValue& json);

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

} // namespace Brannox
