#pragma once

#include <QObject>

#include <memory>

class QMenu;

namespace Tirvelle {

class DesktopServer;
class DesktopShell;
class LaunchAtLogin;
class StatusItem;

/// The application's entry object: brings the shell up once the event loop runs (half a
/// minute later right after the machine started, while the desktop settles), and answers
/// reopening and termination.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    /// Below this many seconds of uptime the start waits `deferredStartSeconds`.
    static constexpr double freshBootSeconds = 120;
    static constexpr int deferredStartSeconds = 30;

    /// `desktopServer` may be null: the widgets then stay off (no X11 desktop).
    AppDelegate(std::unique_ptr<StatusItem> statusItem,
                std::unique_ptr<DesktopServer> desktopServer,
                std::unique_ptr<LaunchAtLogin> launchAtLogin, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    /// Another launch of the application, or the desktop asking to show it again.
    void applicationShouldHandleReopen();
    /// Writes the widget list at once, if one was loaded.
    void applicationWillTerminate();

    StatusItem* statusItem() const { return m_statusItem.get(); }
    DesktopShell* desktopShell() const { return m_shell.get(); }

    /// Seconds since the machine started, from /proc/uptime; none when it cannot be read.
    static std::optional<double> systemUptime();

Q_SIGNALS:
    void reopened();

private:
    void startApplication();

    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<QMenu> m_statusMenu;
    std::unique_ptr<DesktopServer> m_desktopServer;
    std::unique_ptr<LaunchAtLogin> m_launchAtLogin;
    std::unique_ptr<DesktopShell> m_shell;
};

} // namespace Tirvelle
