/*
 * Adds the clock-independent parts of Clock on top of the virtual start: clamping of delays and
 * periods, one-shots tied to a context, a ticker made on first use, and one process-wide clock
 * reached through shared.
 */
#include "Brannox/Foundation/Clock.h"

#include "Brannox/Foundation/Ticker.h"

#include <QObject>
#include <QtGlobal>

namespace Brannox {

namespace {

Clock* installedClock = nullptr;

// Keeps a fire-and-forget timer alive as long as its context.
class TimerHolder : public QObject
{
public:
    using QObject::QObject;
    std::unique_ptr<ClockTimer> timer;
};

} // namespace

ClockTimer::~ClockTimer() = default;

Clock::Clock() = default;

Clock::~Clock() = default;

std::unique_ptr<ClockTimer> Clock::startSingleShot(Duration delay, std::function<void()> fired)
{
    return start(std::max(delay, Duration::zero()), Duration::zero(), std::move(fired));
}

std::unique_ptr<ClockTimer> Clock::startRepeating(Duration period, std::function<void()> fired)
{
    Q_ASSERT(period > Duration::zero());
    // With assertions off, a zero or negative period becomes 1 ns, because a period of zero would
    // make start a single shot.
    period = std::max(period, Duration(1));
    return start(period, period, std::move(fired));
}

void Clock::singleShot(Duration delay, QObject* context, std::function<void()> fired)
{
    auto* holder = new TimerHolder(context);
    holder->timer = startSingleShot(delay, [holder, fired = std::move(fired)] {
        // Deferred deletion keeps the holder, its timer and this lambda alive until fired returns.
        // If the context is destroyed first, it deletes the holder and so cancels the timer.
        holder->deleteLater();
        fired();
    });
}

Ticker& Clock::ticker()
{
    if (!m_ticker)
        m_ticker = std::make_unique<Ticker>(*this);
    return *m_ticker;
}

Clock& Clock::shared()
{
    if (!installedClock)
        qFatal("No clock installed: the composition root installs one with Clock::setShared");
    return *installedClock;
}

Clock* Clock::setShared(Clock* clock)
{
    return std::exchange(installedClock, clock);
}

qint64 Clock::minuteOf(const QDateTime& time)
{
    const qint64 milliseconds = time.toMSecsSinceEpoch();
    // Rounds down rather than toward zero: -1 ms gives -60000 / 60000 = -1, the minute before the
    // epoch.
    return milliseconds >= 0 ? milliseconds / 60'000 : (milliseconds - 59'999) / 60'000;
}

} // namespace Brannox
