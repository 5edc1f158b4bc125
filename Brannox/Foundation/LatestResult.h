#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

namespace Brannox {

/// The newest of a series of background fetches: each `watch` supersedes the ones before it,
/// so a fetch that finishes after a newer one was started is dropped, whatever the order in
/// which they finish. Results arrive on the thread of the owner, which must outlive nothing it
/// hands in here (the watchers are its children and go with it). Main thread.
template<typename T>
class LatestResult
{
public:
    explicit LatestResult(QObject* owner)
        : m_owner(owner)
    {}
    LatestResult(const LatestResult&) = delete;
    LatestResult& operator=(const LatestResult&) = delete;

    /// Watches `future`; `deliver(result)` runs once it finishes, unless a newer one was
    /// watched meanwhile.
    template<typename Deliver>
    void watch(QFuture<T> future, Deliver deliver)
    {
        const quint64 request = ++m_lastRequest;
        auto* watcher = new QFutureWatcher<T>(m_owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, m_owner,
                         [this, watcher, request, deliver = std::move(deliver)]() mutable {
                             watcher->deleteLater();
                             if (request != m_lastRequest)
                                 return;
                             deliver(watcher->result());
                         });
        watcher->setFuture(std::move(future));
    }

private:
    QObject* m_owner;
    quint64 m_lastRequest = 0;
};

} // namespace Brannox
