/*
 * Installs one application-wide event filter, only when TIRVELLE_FRAME_LOG names a file and an
 * application object exists. The filter logs each Qt Quick window's first Show event and the first
 * frame swapped after it. The filter is parented to the application and closes its descriptor when
 * destroyed.
 */
#include "Tirvelle/Shell/FirstFrameLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace Tirvelle {

namespace {

// Dynamic property that marks a window as logged, so hiding and showing it again writes nothing
// more.
constexpr char kLoggedProperty[] = "_tirvelle_first_frame_logged";

} // namespace

void FirstFrameLog::installFromEnvironment()
{
    const QByteArray path = qgetenv("TIRVELLE_FRAME_LOG");
    if (path.isEmpty() || !QCoreApplication::instance())
        return;
    // Appends to the file and creates it owner-only; close-on-exec keeps the descriptor out of
    // child processes.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("TIRVELLE_FRAME_LOG: cannot open %s", path.constData());
        return;
    }
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameLog(fd, QCoreApplication::instance()));
}

FirstFrameLog::FirstFrameLog(int fd, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
{}

FirstFrameLog::~FirstFrameLog()
{
    ::close(m_fd);
}

bool FirstFrameLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window || window->property(kLoggedProperty).toBool())
        return false;
    window->setProperty(kLoggedProperty, true);
    write("shown", *window);
    // The threaded render loop swaps on its own thread; write() is one system call.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, window, connection] {
            // Disconnecting on the first swap logs only one frame per window; the shared pointer
            // lets the lambda reach its own connection.
            QObject::disconnect(*connection);
            write("frame", *window);
        },
        Qt::DirectConnection);
    return false;
}

void FirstFrameLog::write(const char* what, const QQuickWindow& window) const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A line reads like "frame 12000000500 55d0c0a1b2c0 4194307". Here 12 s and 500 ns give
    // 12000000500, the address is in hex and the native id in decimal.
    const QByteArray line = QByteArray(what) + ' ' +
                            QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec) +
                            ' ' + QByteArray::number(quintptr(&window), 16) + ' ' +
                            QByteArray::number(quint64(window.winId())) + '\n';
    (void)!::write(m_fd, line.constData(), size_t(line.size()));
}

} // namespace Tirvelle
