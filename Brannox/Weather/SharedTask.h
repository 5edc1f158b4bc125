#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>
#include <vector>

namespace Brannox {

/// One running piece of work whose result many callers await. A QFuture takes one
/// continuation only (a second replaces the first), so callers never share the work's own
/// future: each gets a future of its own, finished with the same result.
template<typename T>
class SharedTask
{
public:
    /// The hand-out runs where the work finishes and needs nobody else alive: at quit the
    /// owner may go before its work (`then` with a context asserts then in Qt 6.4).
    explicit SharedTask(QFuture<T> work)
        : m_state(std::make_shared<State>())
    {
        // Work dropped without a result (only at shutdown) leaves its callers waiting.
        work.then([state = m_state](const QFuture<T>& done) {
            if (done.resultCount() > 0)
                state->finish(done.result());
        });
    }

    /// A future of the caller's own.
    QFuture<T> future() const
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        if (m_state->result) {
            promise->addResult(*m_state->result);
            promise->finish();
        } else {
            m_state->waiting.push_back(promise);
        }
        return promise->future();
    }

    /// The result once the work has finished and handed it out.
    const std::optional<T>& result() const { return m_state->result; }

private:
    struct State
    {
        std::optional<T> result;
        std::vector<std::shared_ptr<QPromise<T>>> waiting;

        void finish(const T& value)
        {
            result = value;
            for (const auto& promise : std::exchange(waiting, {})) {
                promise->addResult(value);
                promise->finish();
            }
        }
    };

    std::shared_ptr<State> m_state;
};

} // namespace Brannox
