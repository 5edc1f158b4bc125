#include "Brannox/Notes/NotesReader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

namespace Brannox {

namespace {

struct ReadingThread;
ReadingThread& readingThread();

struct ReadingThread
{
    ReadingThread()
    {
        pool.setMaxThreadCount(1);
        // Saves made at quit are written before the process ends.
        qAddPostRoutine([] { readingThread().pool.waitForDone(); });
    }

    // Made on the UI thread at the first request; answers are posted to it from the reading
    // thread. Declared first so that it outlives the pool, whose end waits for the last read.
    QObject mailbox;
    QThreadPool pool;
};

ReadingThread& readingThread()
{
    static ReadingThread thread;
    return thread;
}

} // namespace

void NotesReader::run(QObject* receiver, std::function<void()> work, std::function<void()> then)
{
    ReadingThread& thread = readingThread();
    QPointer<QObject> guard(receiver);
    thread.pool.start(QRunnable::create([&thread, guard = std::move(guard), work = std::move(work),
                                         then = std::move(then)]() mutable {
        work();
        QMetaObject::invokeMethod(
            &thread.mailbox,
            [guard = std::move(guard), then = std::move(then)] {
                if (guard)
                    then();
            },
            Qt::QueuedConnection);
    }));
}

void NotesReader::waitForDone()
{
    readingThread().pool.waitForDone();
}

void NotesReader::finish()
{
    ReadingThread& thread = readingThread();
    thread.pool.waitForDone();
    QCoreApplication::sendPostedEvents(&thread.mailbox, QEvent::MetaCall);
}

} // namespace Brannox
