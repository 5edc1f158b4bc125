#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <type_traits>

namespace Brannox {

/// `future.then(context, f)` for a context that may go first: Qt 6.4 asserts when the future
/// finishes (or is dropped unfinished) after its context is gone, as a service torn down at
/// quit while its requests wait. Here `f` runs on the thread that finishes the future, only
/// with a result and only while `context` lives; otherwise the returned future is cancelled.
template<typename T, typename F>
auto thenWhileAlive(QFuture<T> future, QObject* context, F f)
{
    using Result = std::invoke_result_t<F&, const T&>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();
    future.then(
        [promise, context = QPointer(context), f = std::move(f)](const QFuture<T>& done) mutable {
            if (context && done.resultCount() > 0) {
                if constexpr (std::is_void_v<Result>)
                    f(done.result());
                else
                    promise->addResult(f(done.result()));
            } else {
                promise->future().cancel();
            }
            promise->finish();
        });
    return answer;
}

} // namespace Brannox
