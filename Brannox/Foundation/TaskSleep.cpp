#include "Brannox/Foundation/TaskSleep.h"

#include "Brannox/Foundation/Clock.h"

#include <QFutureWatcher>
#include <QPromise>

#include <cmath>
#include <limits>
#include <memory>

namespace Brannox {

std::optional<quint64> TaskSleep::nanoseconds(double seconds)
{
    const double product = seconds * 1'000'000'000.0;
    if (!std::isfinite(product) || product <= -1.0 || product >= 18446744073709551616.0)
        return std::nullopt;
    return product < 0 ? 0 : static_cast<quint64>(product);
}

QFuture<void> TaskSleep::sleep(double seconds)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    const auto duration = nanoseconds(seconds);
    if (!duration) {
        future.cancel();
        promise->finish();
        return future;
    }
    // The watcher ends the sleep when the future is cancelled, and its going away drops the
    // timer.
    auto* watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcherBase::canceled, watcher,
                     [promise] { promise->finish(); });
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(future);
    // Beyond what the clock's nanoseconds hold (292 years) is as good as never.
    const auto wait = Clock::Duration(
        qint64(std::min<quint64>(*duration, std::numeric_limits<Clock::Duration::rep>::max())));
    Clock::shared().singleShot(wait, watcher, [promise] { promise->finish(); });
    return future;
}

} // namespace Brannox
