#pragma once

#include "Brannox/Foundation/Clock.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Tirvelle {

/// Delays an action until requests have settled: each request replaces the waiting action and
/// starts a new wait, so a burst of requests runs only the last one, `delay` after it - or,
/// with a maximum wait, no later than `maxWait` after the burst's first request, so that a
/// never-ending stream of requests still runs. Lives on the main thread; an action that is
/// already running is never interrupted.
class Debouncer : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit Debouncer(std::chrono::milliseconds delay,
                       std::optional<std::chrono::milliseconds> maxWait = std::nullopt,
                       Brannox::Clock& clock = Brannox::Clock::shared(), QObject* parent = nullptr);
    ~Debouncer() override;

    std::chrono::milliseconds delay() const { return m_delay; }
    std::optional<std::chrono::milliseconds> maxWait() const { return m_maxWait; }

    void debounce(Action action);
    /// Drops the waiting action, if any.
    void cancel();
    bool isPending() const { return bool(m_pending); }

private:
    void fire();

    std::chrono::milliseconds m_delay;
    std::optional<std::chrono::milliseconds> m_maxWait;
    Brannox::Clock& m_clock;
    std::unique_ptr<Brannox::ClockTimer> m_timer;
    Brannox::Clock::SteadyTime m_burstStart;
    Action m_pending;
};

} // namespace Tirvelle
