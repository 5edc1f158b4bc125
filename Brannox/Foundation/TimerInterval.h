#pragma once

#include "Brannox/Foundation/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Brannox {

/// A stored interval in seconds (a photo's turn, a page's reload) as the period of a repeating
/// timer: `fallback` for NaN, else kept between `shortest` and `longest`. A stored 0 or 0.001
/// would fire without pause; a huge one would overflow the clock's nanoseconds, which wraps to
/// a negative period.
struct TimerInterval
{
    static constexpr double shortest = 1.0;
    static constexpr double longest = 24.0 * 60 * 60;

    static Clock::Duration period(double seconds, double fallback)
    {
        const double kept = std::isnan(seconds) ? fallback : std::clamp(seconds, shortest, longest);
        return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(kept));
    }
};

} // namespace Brannox
