#pragma once

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Brannox {

/// A thread of its own that writes what it is handed, in order, and only the newest of what
/// waits: a job handed over while another still waits replaces it, so whatever the disk does,
/// the last job handed over is the last one written. Jobs are numbered in the order they are
/// handed over; each outcome comes back with its number on the owner's thread, in order (a
/// replaced job has none). No lock is held across a write. The thread starts at the first
/// hand-over; `stop()` (or the end) writes what still waits first.
template<typename Job, typename Outcome>
class NewestWriter
{
public:
    /// On the writing thread.
    using Write = std::function<Outcome(quint64 number, Job job)>;
    /// On the owner's thread.
    using Tell = std::function<void(quint64 number, const Outcome& outcome)>;

    NewestWriter(QObject* owner, Write write, Tell tell)
        : m_owner(owner)
        , m_write(std::move(write))
        , m_tell(std::move(tell))
    {}
    ~NewestWriter() { stop(); }
    NewestWriter(const NewestWriter&) = delete;
    NewestWriter& operator=(const NewestWriter&) = delete;

    /// Returns at once with the job's number.
    quint64 handOver(Job job)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        m_queued.emplace(++m_handedOver, std::move(job));
        m_changed.notify_all();
        return m_handedOver;
    }

    /// Waits until every job handed over is written or replaced (the quit, the owner's end).
    void waitForWrites()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done == m_handedOver; });
    }

    /// The newest outcome and its number; none before the first.
    std::optional<std::pair<quint64, Outcome>> lastOutcome() const
    {
        std::lock_guard lock(m_mutex);
        return m_last;
    }

    /// Writes what waits and ends the thread; the owner calls it before whatever `write` uses
    /// goes.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void loop()
    {
        for (;;) {
            std::pair<quint64, Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_queued || m_stopping; });
                if (!m_queued)
                    return;
                job = std::move(*m_queued);
                m_queued.reset();
            }
            const quint64 number = job.first;
            Outcome outcome = m_write(number, std::move(job.second));
            {
                std::lock_guard lock(m_mutex);
                m_last.emplace(number, outcome);
                m_done = number;
                // Posted under the lock: once waitForWrites returns, every outcome is on its way.
                QMetaObject::invokeMethod(
                    m_owner, [this, number, outcome] { m_tell(number, outcome); },
                    Qt::QueuedConnection);
            }
            m_changed.notify_all();
        }
    }

    QObject* m_owner;
    Write m_write;
    Tell m_tell;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::pair<quint64, Job>> m_queued;
    quint64 m_handedOver = 0;
    quint64 m_done = 0;
    std::optional<std::pair<quint64, Outcome>> m_last;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Brannox
