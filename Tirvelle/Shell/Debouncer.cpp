#include "Tirvelle/Shell/Debouncer.h"

#include <QTimer>

namespace Tirvelle {
namespace {

class SingleShotTimer : public Debouncer::Timer
{
public:
    SingleShotTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_fired)
                m_fired();
        });
    }

    void start(std::chrono::milliseconds delay, std::function<void()> fired) override
    {
        m_fired = std::move(fired);
        m_timer.start(delay);
    }

    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_fired;
};

} // namespace

Debouncer::Timer::~Timer() = default;

Debouncer::Debouncer(std::chrono::milliseconds delay, std::unique_ptr<Timer> timer, QObject* parent)
    : QObject(parent)
    , m_delay(delay)
    , m_timer(timer ? std::move(timer) : std::make_unique<SingleShotTimer>())
{}

Debouncer::~Debouncer() = default;

void Debouncer::debounce(Action action)
{
    m_timer->stop();
    m_pending = std::move(action);
    m_timer->start(m_delay, [this] { fire(); });
}

void Debouncer::cancel()
{
    m_timer->stop();
    m_pending = nullptr;
}

void Debouncer::fire()
{
    // Taken out first: the action may request the next debounce itself.
    Action action = std::exchange(m_pending, nullptr);
    if (action)
        action();
}

} // namespace Tirvelle
