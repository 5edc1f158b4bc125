/*
 * Runs a precise timer while started and, on each timeout, emits the seconds the injected clock
 * advanced since the previous tick or since the start.
 */
#include "Brannox/Time/StopwatchTicker.h"

#include <chrono>

namespace Brannox {

StopwatchTicker::StopwatchTicker(QObject* parent)
    : StopwatchTicker(monotonicClock(), parent)
{}

StopwatchTicker::StopwatchTicker(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_timer.setInterval(intervalMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StopwatchTicker::tick);
}

void StopwatchTicker::start()
{
    if (m_timer.isActive())
        return;
    // Starting resets the reference point, so the time spent stopped is never reported by the
    // first tick after a start.
    m_lastTime = m_clock();
    m_timer.start();
}

void StopwatchTicker::stop()
{
    m_timer.stop();
}

void StopwatchTicker::tick()
{
    const double now = m_clock();
    const double seconds = now - m_lastTime;
    m_lastTime = now;
    Q_EMIT elapsed(seconds);
}

StopwatchTicker::Clock StopwatchTicker::monotonicClock()
{
    // Wall-clock changes (NTP steps, the user setting the time) must not jump the stopwatch.
    return [] {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // Seconds since the steady clock's epoch as a double; only differences between two
        // readings matter.
        return std::chrono::duration<double>(since).count();
    };
}

} // namespace Brannox
