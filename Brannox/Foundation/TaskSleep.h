#pragma once

#include <QFuture>

#include <optional>

namespace Brannox {

/// Waits measured in seconds, for work that continues with QFuture::then.
class TaskSleep
{
public:
    /// Seconds times 1e9, the fraction of a nanosecond dropped; none outside what a sleep can
    /// take (not finite, -1 s or less, 2^64 ns or more). Between -1 and 0 it is 0.
    static std::optional<quint64> nanoseconds(double seconds);

    /// Finishes after the time has passed, on the calling thread's event loop. Cancelling
    /// the future ends the sleep early: continuations see the cancellation. A time outside
    /// what `nanoseconds` accepts gives a future that is already cancelled.
    static QFuture<void> sleep(double seconds);
};

} // namespace Brannox
