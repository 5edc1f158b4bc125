#include "Brannox/Time/TimerTime.h"

#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

double shown(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, 0.0, TimerTime::longest);
}

// The whole seconds the text shows.
qint64 shownSeconds(double seconds)
{
    return qint64((shown(seconds) + 1.0) + -0.2);
}

} // namespace

QString TimerTime::formatted(double seconds)
{
    const qint64 s = shownSeconds(seconds);
    const qint64 hours = s / 3600;
    const qint64 minutes = s / 60 - hours * 60;
    const qint64 secs = s % 60;
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", minutes, secs);
    return QString::asprintf("%lld:%02lld:%02lld", hours, minutes, secs);
}

double TimerTime::untilNextChange(double remaining)
{
    const double time = shown(remaining);
    const qint64 s = shownSeconds(time);
    // At "0:00" the next moment that matters is the end of the run.
    const double boundary = s == 0 ? 0.0 : double(s) - 0.8;
    // In whole milliseconds (the wall clock's), rounded up, and one more to be past the turn.
    const double milliseconds = std::ceil(std::clamp(time - boundary, 0.0, 1.0) * 1000 - 1e-6);
    return (milliseconds + 1) / 1000;
}

int TimerTime::appendingDigit(int value, int digit, int limit, bool* accepted)
{
    const qint64 next = qint64(value) * 10 + digit;
    *accepted = next >= 0 && next <= limit;
    return *accepted ? int(next) : value;
}

int TimerTime::stepped(int value, int limit, bool up)
{
    if (up)
        return value + 1 > limit ? 0 : value + 1;
    return value - 1 < 0 ? limit : value - 1;
}

} // namespace Brannox
