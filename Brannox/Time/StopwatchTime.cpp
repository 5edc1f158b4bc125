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
    if (!showHundredths)
        return QString::asprintf("%02d:%02d", minutes, secs);
    const int hundredths = static_cast<int>(std::trunc(time * 100)) % 100;
    return QString::asprintf("%02d:%02d.%02d", minutes, secs, hundredths);
}

double StopwatchTime::nextLap(double duration, const QList<double>& laps)
{
    double sum = 0;
    for (const double lap : laps)
        sum += lap;
    return duration - sum;
}

} // namespace Brannox
