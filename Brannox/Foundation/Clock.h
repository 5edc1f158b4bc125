#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace Brannox {

class Ticker;

/// A timer started on a `Clock`. Destroying it cancels it, also from inside its own call.
class ClockTimer
{
public:
    virtual ~ClockTimer();
    /// A single-shot timer that has fired is no longer active; a repeating one stays active.
    virtual bool isActive() const = 0;
};

/// Where the framework and the application take the time from: the wall time, a steady time
/// that never goes back, and timers. The composition root installs a `SystemClock` with
/// `setShared`; tests install a manual clock and move time by hand, so nothing waits for real.
class Clock
{
public:
    using Duration = std::chrono::nanoseconds;
    /// Since the clock's own start; only differences mean anything.
    using SteadyTime = std::chrono::steady_clock::time_point;

    Clock();
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    /// Wall time in UTC. It can jump (the user sets the time, NTP, a suspended machine wakes).
    virtual QDateTime now() const = 0;
    virtual SteadyTime steadyNow() const = 0;

    /// Calls `fired` once `delay` has passed on the steady time, never earlier.
    [[nodiscard]] std::unique_ptr<ClockTimer> startSingleShot(Duration delay,
                                                              std::function<void()> fired);
    /// Calls `fired` every `period` from now. A late call does not bunch up the missed ones:
    /// the next one keeps the rhythm.
    [[nodiscard]] std::unique_ptr<ClockTimer> startRepeating(Duration period,
                                                             std::function<void()> fired);
    /// Like QTimer::singleShot: calls `fired` once after `delay`, unless `context` is gone.
    void singleShot(Duration delay, QObject* context, std::function<void()> fired);

    /// The ticks of this clock, shared by everything that shows running time.
    Ticker& ticker();

    /// Minutes since 1970 for a wall time. Every zone in use today is offset by whole minutes,
    /// so this turns when any calendar's minute does.
    static qint64 minuteOf(const QDateTime& time);

    /// The installed clock; none installed is a programming error and stops the program.
    static Clock& shared();
    /// Installs `clock` (not owned) and returns the one it replaces.
    static Clock* setShared(Clock* clock);

protected:
    /// `period` zero: single-shot.
    virtual std::unique_ptr<ClockTimer> start(Duration delay, Duration period,
                                              std::function<void()> fired) = 0;

private:
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace Brannox
