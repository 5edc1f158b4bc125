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
        m_pending = true;
        auto* watcher = new QFutureWatcher<T>(m_owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, m_owner,
                         [this, watcher, request, deliver = std::move(deliver)]() mutable {
                             watcher->deleteLater();
                             if (request != m_lastRequest)
                                 return;
                             m_pending = false;
                             deliver(watcher->result());
                         });
        watcher->setFuture(std::move(future));
    }

    /// Drops the fetch under way: nothing is delivered until the next `watch`.
    void forget()
    {
        ++m_lastRequest;
        m_pending = false;
    }
    /// A watched fetch has not been delivered yet.
    bool isPending() const { return m_pending; }

private:
    QObject* m_owner;
    quint64 m_lastRequest = 0;
    bool m_pending = false;
};

} // namespace Brannox
