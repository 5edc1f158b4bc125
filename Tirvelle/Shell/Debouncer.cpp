/*
 * Each `debounce` call stores the newest action and rearms one single-shot timer on the injected
 * clock. When the timer expires, `fire` runs whichever action was stored last.
 */
#include "Tirvelle/Shell/Debouncer.h"

namespace Tirvelle {

Debouncer::Debouncer(std::chrono::milliseconds delay,
                     std::optional<std::chrono::milliseconds> maxWait, Brannox::Clock& clock,
                     QObject* parent)
    : QObject(parent)
    , m_delay(delay)
    , m_maxWait(maxWait)
    , m_clock(clock)
{}

Debouncer::~Debouncer() = default;

void Debouncer::debounce(Action action)
{
    const auto now = m_clock.steadyNow();
    // The burst start is set only when nothing is waiting, so it marks the first request of a
    // burst.
    if (!m_pending)
        m_burstStart = now;
    m_pending = std::move(action);
    Brannox::Clock::Duration wait = m_delay;
    if (m_maxWait)
        wait = std::min(wait, m_burstStart + *m_maxWait - now);
    m_timer = m_clock.startSingleShot(wait, [this] { fire(); });
}

void Debouncer::cancel()
{
    m_timer.reset();
    m_pending = nullptr;
}

void Debouncer::fire()
{
    // Taken out first: the action may request the next debounce itself, which starts a burst.
    Action action = std::exchange(m_pending, nullptr);
    if (action)
        action();
}

} // namespace Tirvelle
