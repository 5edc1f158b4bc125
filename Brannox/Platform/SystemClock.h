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

    /// Moves the wall time by `offset` from the system's (a test tool's shifted day); the steady
    /// time and the timers stay real.
    void setWallOffset(std::chrono::milliseconds offset) { m_wallOffset = offset; }

protected:
    std::unique_ptr<ClockTimer> start(Duration delay, Duration period,
                                      std::function<void()> fired) override;

private:
    std::chrono::milliseconds m_wallOffset{0};
};

} // namespace Brannox
