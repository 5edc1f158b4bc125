#pragma once

#include <QList>
#include <QString>

namespace Brannox {

/// The stopwatch's arithmetic: the range its display can show, the text of a time and the
/// length of a new lap. Kept apart from the model so that every rule is checked without Qt's
/// object machinery.
struct StopwatchTime
{
    /// 59 minutes 59.99 seconds, the largest time "mm:ss.hh" can show.
    static constexpr double maximum = 3599.99;

    /// The nearest time within 0...maximum; NaN gives 0.
    static double clamped(double seconds);
    /// "mm:ss.hh" with hundredths cut off (never rounded), or "mm:ss" without them. Times outside
    /// the range (only a hand-edited store holds one) are shown clamped.
    static QString formatted(double seconds, bool showHundredths);
    /// The length of a lap marked at `duration`: the time since the previous mark, or since zero.
    static double nextLap(double duration, const QList<double>& laps);
};

} // namespace Brannox
