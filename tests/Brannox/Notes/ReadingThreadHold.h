#pragma once

// What the checks that nothing of the notes store is read on the UI thread use: the reading
// thread held up, and the kernel's report of every file opened in the notes folders meanwhile.
// While the reading thread waits, the UI thread is the only one that could open them.

#include "Brannox/Notes/NotesReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QStringList>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

namespace Tirvelle::Test {

/// Holds the notes' reading thread from its construction to `release()` (or its end): what is
/// asked of it meanwhile waits.
class ReadingThreadHold
{
public:
    ReadingThreadHold()
    {
        Brannox::NotesReader::run(
            QCoreApplication::instance(), [gate = m_gate] { gate->acquire(); }, [] {});
    }
    ~ReadingThreadHold() { release(); }
    ReadingThreadHold(const ReadingThreadHold&) = delete;
    ReadingThreadHold& operator=(const ReadingThreadHold&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gate->release();
        }
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

/// Waits until everything asked of the reading thread so far (saves among them) is done and
/// answered; false when it does not finish.
inline bool readingThreadDone()
{
    QObject receiver;
    bool done = false;
    Brannox::NotesReader::run(
        &receiver, [] {}, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 30000);
}

/// Every open of a file or a listing of the folder in the watched folders, as inotify reports
/// them.
class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QStringList& folders)
    {
        for (const QString& folder : folders) {
            if (inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
                m_failed.append(folder);
        }
    }
    ~FileOpenWatch() { ::close(m_fd); }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    /// The folders that could not be watched.
    const QStringList& failed() const { return m_failed; }

    /// The names opened since the last call ("." for a folder listed).
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size <= 0)
                return names;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names.append(event->len > 0 ? QFile::decodeName(event->name) : QStringLiteral("."));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QStringList m_failed;
};

} // namespace Tirvelle::Test
