#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace Brannox {

/// The countdown's arithmetic: calendar differences between two moments in a time zone, as a
/// calendar counts them (a day is a calendar day, 23 or 25 hours long across a change of
/// daylight-saving time; hours, minutes and seconds are elapsed time), the gauges' values
/// and totals, and the numbers shown in them.
class CountdownTime
{
public:
    enum class Unit
    {
        days,
        hours,
        minutes,
        seconds,
    };

    /// A difference broken down into days, hours (0...23), minutes and seconds (0...59), all
    /// of the sign of the difference; fractions of a second are dropped.
    struct Difference
    {
        qint64 days = 0;
        qint64 hours = 0;
        qint64 minutes = 0;
        qint64 seconds = 0;

        qint64 field(Unit unit) const;
        friend bool operator==(const Difference&, const Difference&) = default;
    };

    /// What one gauge shows: `value` against `total`.
    struct Gauge
    {
        qint64 value = 0;
        qint64 total = 0;

        /// value / total, 0 for a total of 0; above 1 when the value exceeds the total.
        double fraction() const;
        friend bool operator==(const Gauge&, const Gauge&) = default;
    };

    /// 365 days, 24 hours, 60 minutes, 60 seconds.
    static qint64 cap(Unit unit);
    /// "days", "hrs", "min", "sec".
    static QString unitName(Unit unit);

    static Difference difference(const QDateTime& from, const QDateTime& to, const QTimeZone& zone);
    /// The whole units from `from` to `to` counted in that unit alone.
    static qint64 span(Unit unit, const QDateTime& from, const QDateTime& to,
                       const QTimeZone& zone);

    /// A countdown's gauge: the field of the time left against the smaller of the cap and the
    /// whole set span (`startDate` to `date`). A count-up's: the field of the time since `date`
    /// against the cap. Zero against zero without both dates; never below zero.
    static Gauge gauge(Unit unit, bool isCountdown, const std::optional<QDateTime>& startDate,
                       const std::optional<QDateTime>& date, const QDateTime& now,
                       const QTimeZone& zone);

    /// The number in a gauge: whole up to 999, then thousands with one decimal and no ".0"
    /// (1000 "1K", 1234 "1.2K", 10000 "10K").
    static QString numberText(qint64 value);
};

} // namespace Brannox
