#pragma once

#include "Brannox/Foundation/Clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Tirvelle::Test {

/// A clock that moves only when the test moves it. `advance` fires every timer that falls due
/// within the step, in the order of their times (timers due at the same time in the order they
/// were started), each with the clock standing at its own time.
class ManualClock final : public Brannox::Clock
{
public:
    explicit ManualClock(QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC))
        : m_state(std::make_shared<State>())
        , m_wallStart(wallStart.toUTC())
    {}

    QDateTime now() const override
    {
        using namespace std::chrono;
        return m_wallStart.addMSecs(
            duration_cast<milliseconds>(m_state->now - m_wallSince).count());
    }
    SteadyTime steadyNow() const override { return SteadyTime(m_state->now); }
    /// Steady time since the clock was made.
    Duration elapsed() const { return m_state->now; }

    /// Sets the wall time only, as the user or NTP does: no timer fires.
    void setNow(const QDateTime& wall)
    {
        m_wallStart = wall.toUTC();
        m_wallSince = m_state->now;
    }

    void advance(Duration step)
    {
        const Duration end = m_state->now + step;
        for (;;) {
            auto next = m_state->timers.end();
            for (auto it = m_state->timers.begin(); it != m_state->timers.end(); ++it) {
                if (it->second.deadline <= end &&
                    (next == m_state->timers.end() || it->second.order() < next->second.order()))
                    next = it;
            }
            if (next == m_state->timers.end())
                break;
            m_state->now = next->second.deadline;
            const auto fired = next->second.fired;
            if (next->second.period > Duration::zero()) {
                // Started again: among timers due at one time it now comes last.
                next->second.deadline += next->second.period;
                next->second.sequence = m_state->nextSequence++;
            } else {
                m_state->timers.erase(next);
            }
            ++m_fired;
            (*fired)();
        }
        m_state->now = end;
    }

    /// Timers waiting to fire.
    std::size_t pendingTimers() const { return m_state->timers.size(); }
    /// Timer calls so far: what would be the process's wake-ups.
    quint64 firedCount() const { return m_fired; }

protected:
    std::unique_ptr<Brannox::ClockTimer> start(Duration delay, Duration period,
                                               std::function<void()> fired) override
    {
        const quint64 id = m_state->nextSequence++;
        m_state->timers.emplace(id,
                                Entry{m_state->now + delay, id, period,
                                      std::make_shared<std::function<void()>>(std::move(fired))});
        return std::make_unique<Timer>(m_state, id);
    }

private:
    struct Entry
    {
        Duration deadline;
        /// When it was (re)started, among timers due at the same time.
        quint64 sequence;
        Duration period;
        std::shared_ptr<std::function<void()>> fired;

        std::pair<Duration, quint64> order() const { return {deadline, sequence}; }
    };
    struct State
    {
        Duration now{0};
        quint64 nextSequence = 1;
        std::map<quint64, Entry> timers;
    };

    class Timer final : public Brannox::ClockTimer
    {
    public:
        Timer(std::weak_ptr<State> state, quint64 id)
            : m_state(std::move(state))
            , m_id(id)
        {}
        ~Timer() override
        {
            if (const auto state = m_state.lock())
                state->timers.erase(m_id);
        }
        bool isActive() const override
        {
            const auto state = m_state.lock();
            return state && state->timers.contains(m_id);
        }

    private:
        std::weak_ptr<State> m_state;
        quint64 m_id;
    };

    std::shared_ptr<State> m_state;
    QDateTime m_wallStart;
    Duration m_wallSince{0};
    quint64 m_fired = 0;
};

/// Installs a clock as the shared one for its lifetime.
class SharedClockScope
{
public:
    explicit SharedClockScope(Brannox::Clock& clock)
        : m_previous(Brannox::Clock::setShared(&clock))
    {}
    ~SharedClockScope() { Brannox::Clock::setShared(m_previous); }
    SharedClockScope(const SharedClockScope&) = delete;
    SharedClockScope& operator=(const SharedClockScope&) = delete;

private:
    Brannox::Clock* m_previous;
};

} // namespace Tirvelle::Test
