#pragma once

// A write of the notes store held on a slow disk: the preloaded shim (tests/Support/
// slow_io_shim.cpp) holds the syncs or renames of the chosen files until `release()`. A call on
// the UI thread that waits for such a write would wait for ever: a watchdog lets the write go
// after a long while and says so, so the test fails instead of hanging.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tirvelle::Test {

class HeldDiskWrite
{
public:
    /// Holds the `calls` ("sync", "rename") of files whose path contains `match`, from now on.
    HeldDiskWrite(const QString& match, const QByteArray& calls)
    {
        qputenv("SLOW_IO_MATCH", match.toLocal8Bit());
        qputenv("SLOW_IO_CALLS", calls);
        qputenv("SLOW_IO_HELD", QFile::encodeName(m_dir.filePath(QStringLiteral("held"))));
        qputenv("SLOW_IO_GATE", QFile::encodeName(gate()));
        QFile(gate()).open(QIODevice::WriteOnly);
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; })) {
                m_byWatchdog = true;
                QFile::remove(gate());
            }
        });
    }
    ~HeldDiskWrite()
    {
        release();
        m_watchdog.join();
        qunsetenv("SLOW_IO_GATE");
        qunsetenv("SLOW_IO_MATCH");
        qunsetenv("SLOW_IO_CALLS");
        qunsetenv("SLOW_IO_HELD");
    }
    HeldDiskWrite(const HeldDiskWrite&) = delete;
    HeldDiskWrite& operator=(const HeldDiskWrite&) = delete;

    /// Whether the shim is in the process (the test entry preloads it).
    static bool preloaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSlowIoShim");
    }

    /// Waits until a write is held; false when none comes.
    bool waitUntilHeld()
    {
        return QTest::qWaitFor([this] { return QFile::exists(m_dir.filePath("held")); }, 20000);
    }
    /// What was held: one line per call, "sync PATH" or "rename PATH".
    QByteArray held() const
    {
        QFile file(m_dir.filePath(QStringLiteral("held")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// Still held by the test: nothing that returned meanwhile waited for it.
    bool stillHeld()
    {
        const std::lock_guard lock(m_mutex);
        return !m_byWatchdog && QFile::exists(gate());
    }
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_released)
                return;
            m_released = true;
            QFile::remove(gate());
        }
        m_ended.notify_all();
    }
    /// The watchdog had to let the write go: something waited for it.
    bool releasedByWatchdog()
    {
        const std::lock_guard lock(m_mutex);
        return m_byWatchdog;
    }

private:
    QString gate() const { return m_dir.filePath(QStringLiteral("gate")); }

    QTemporaryDir m_dir;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_released = false;
    bool m_byWatchdog = false;
    std::thread m_watchdog;
};

} // namespace Tirvelle::Test
