/*
 * Pure helpers for the stopwatch: clamping a time into the showable range, formatting it as fixed
 * two-digit fields, and computing a new lap as what remains after the earlier laps.
 */
#include "Brannox/Time/StopwatchTime.h"

#include <cmath>

namespace Brannox {

double StopwatchTime::clamped(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, 0.0, maximum);
}

QString StopwatchTime::formatted(double seconds, bool showHundredths)
{
    const double time = clamped(seconds);
    const auto whole = static_cast<int>(std::trunc(time));
    const int minutes = whole / 60;
    const int secs = whole % 60;
    // Digit by digit: QString::asprintf alone took 4 % of a running stopwatch's tick, frame
    // included. Every field has two digits (at most 59:59.99).
    QString text(showHundredths ? 8 : 5, Qt::Uninitialized);
    QChar* out = text.data();
    const auto twoDigits = [&out](int value) {
        *out++ = QChar(u'0' + value / 10);
        *out++ = QChar(u'0' + value % 10);
    };
    twoDigits(minutes);
    *out++ = u':';
    twoDigits(secs);
    if (showHundredths) {
        *out++ = u'.';
        // Hundredths are cut off, not rounded: 12.349 gives 1234 % 100 = 34, so the text reads
        // 00:12.34.
        twoDigits(static_cast<int>(std::trunc(time * 100)) % 100);
    }
    return text;
}

double StopwatchTime::nextLap(double duration, const QList<double>& laps)
{
    double sum = 0;
    for (const double lap : laps)
        sum += lap;
    // With laps {5, 3} and a duration of 10, the new lap is 10 - 8 = 2.
    return duration - sum;
}

} // namespace Brannox
