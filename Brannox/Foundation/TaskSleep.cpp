#include "Brannox/Foundation/TaskSleep.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <limits>

#include <cmath>
#include <memory>

namespace Brannox {

namespace {

// QTimer takes an int of milliseconds: longer sleeps go in steps. The watcher is the timers'
// context, so that they end with it.
void arm(QFutureWatcher<void>* watcher, std::shared_ptr<QPromise<void>> promise,
         std::chrono::milliseconds left)
{
    const auto now = std::min(left, std::chrono::milliseconds(std::numeric_limits<int>::max()));
    QTimer::singleShot(now, Qt::PreciseTimer, watcher, [watcher, promise, left, now] {
        if (left > now)
            arm(watcher, promise, left - now);
        else
            promise->finish();
    });
}

} // namespace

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
    // Rounded up, so that the sleep never ends before its time.
    const quint64 milliseconds = *duration / 1'000'000 + (*duration % 1'000'000 != 0);
    arm(watcher, promise, std::chrono::milliseconds(milliseconds));
    return future;
}

} // namespace Brannox
