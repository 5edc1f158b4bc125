#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace Brannox {

/// The one tick source of a stopwatch, shared by every view that shows it: a 0.04 s timer that
/// runs only between start() and stop() and reports the real time that passed since the
/// previous tick, so late or missed ticks lose nothing and a stopped stopwatch costs no work.
class StopwatchTicker : public QObject
{
    Q_OBJECT

public:
    /// Seconds on a clock that never goes back.
    using Clock = std::function<double()>;

    static constexpr int intervalMilliseconds = 40;

    explicit StopwatchTicker(QObject* parent = nullptr);
    StopwatchTicker(Clock clock, QObject* parent);

    /// Takes effect at the next start.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool isRunning() const { return m_timer.isActive(); }
    /// Measures from now on; a second start while running changes nothing.
    void start();
    /// The time since the last tick (under one interval) is dropped.
    void stop();
    /// What the timer runs; public so that tests can tick with their own clock.
    void tick();

    static Clock monotonicClock();

Q_SIGNALS:
    void elapsed(double seconds);

private:
    Clock m_clock;
    QTimer m_timer;
    double m_lastTime = 0;
};

} // namespace Brannox
