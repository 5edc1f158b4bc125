#include "Brannox/Platform/SystemClock.h"

#include <QTimer>

#include <limits>

namespace Brannox {

namespace {

class SystemTimer final : public ClockTimer
{
public:
    SystemTimer(Clock::SteadyTime deadline, Clock::Duration period, std::function<void()> fired)
        : m_deadline(deadline)
        , m_period(period)
        , m_fired(std::make_shared<std::function<void()>>(std::move(fired)))
        , m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] { timeout(); });
        arm(std::chrono::steady_clock::now());
    }

    ~SystemTimer() override
    {
        m_timer->disconnect();
        m_timer->stop();
        // Destroyed from inside its own call: the QTimer is still emitting.
        if (*m_firing)
            m_timer->deleteLater();
        else
            delete m_timer;
    }

    bool isActive() const override { return m_timer->isActive(); }

private:
    void arm(Clock::SteadyTime now)
    {
        using namespace std::chrono;
        const auto left = ceil<milliseconds>(std::max(m_deadline - now, Clock::Duration::zero()));
        m_timer->start(
            int(std::min<milliseconds::rep>(left.count(), std::numeric_limits<int>::max())));
    }

    void timeout()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_deadline) {
            arm(now);
            return;
        }
        if (m_period > Clock::Duration::zero()) {
            // The next time of the rhythm after now: missed calls are dropped, not bunched.
            m_deadline += m_period * ((now - m_deadline) / m_period + 1);
            arm(now);
        }
        // Held here: the call may destroy this timer.
        const auto fired = m_fired;
        const auto firing = m_firing;
        *firing = true;
        (*fired)();
        *firing = false;
    }

    Clock::SteadyTime m_deadline;
    Clock::Duration m_period;
    std::shared_ptr<std::function<void()>> m_fired;
    QTimer* m_timer;
    std::shared_ptr<bool> m_firing = std::make_shared<bool>(false);
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc().addMSecs(m_wallOffset.count());
}

Clock::SteadyTime SystemClock::steadyNow() const
{
    return std::chrono::steady_clock::now();
}

std::unique_ptr<ClockTimer> SystemClock::start(Duration delay, Duration period,
                                               std::function<void()> fired)
{
    const SteadyTime now = steadyNow();
    // A wait of centuries is as good as one that ends at the end of time.
    const SteadyTime deadline = delay < SteadyTime::max() - now ? now + delay : SteadyTime::max();
    return std::make_unique<SystemTimer>(deadline, period, std::move(fired));
}

} // namespace Brannox
