#pragma once

#include <QObject>

class QQuickWindow;

namespace Tirvelle {

/// The benchmarks' view of start-up: with TIRVELLE_FRAME_LOG naming a file, every Qt Quick
/// window adds a line when it is first shown ("shown") and when its first frame has been handed
/// to the window system ("frame"), with the monotonic clock in nanoseconds, the window's address
/// and its native window. Without the variable nothing is installed.
class FirstFrameLog : public QObject
{
public:
    static void installFromEnvironment();
    ~FirstFrameLog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstFrameLog(int fd, QObject* parent);
    void write(const char* what, const QQuickWindow& window) const;

    int m_fd = -1;
};

} // namespace Tirvelle
