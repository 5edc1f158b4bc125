#pragma once

#include "Brannox/Foundation/Clock.h"

namespace Brannox {

/// The real clock: the system's wall time, `std::chrono::steady_clock` and precise Qt timers
/// on the calling thread's event loop (a timer wakes no earlier than its time; long waits go
/// in steps, since Qt's timers take an int of milliseconds).
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    SteadyTime steadyNow() const override;

protected:
    std::unique_ptr<ClockTimer> start(Duration delay, Duration period,
                                      std::function<void()> fired) override;
};

} // namespace Brannox
