#pragma once

#include <QtGlobal>

namespace Brannox {

/// Whole numbers of a unit as a time interval in seconds: TimeInterval::minutes(90) is 5400.
struct TimeInterval
{
    static constexpr double seconds(qint64 n) { return double(n); }
    static constexpr double milliseconds(qint64 n) { return double(n) / 1000.0; }
    static constexpr double minutes(qint64 n) { return double(n) * 60.0; }
    static constexpr double hours(qint64 n) { return double(n) * 3600.0; }
};

} // namespace Brannox
