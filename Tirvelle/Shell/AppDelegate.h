#pragma once

#include "Tirvelle/Shell/AppContext.h"
#include "Tirvelle/Shell/PreferenceTab.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Brannox {
class ClockTimer;
}

namespace Tirvelle {

/// The application's entry object: brings the shell up once the event loop runs (half a
/// minute later right after the machine started, while the desktop settles), and answers
/// reopening, the application's addresses, the settings command and termination. Requests
/// that arrive before the start has finished - during that wait, or while a question of the
/// start is open - wait for it and then run in their order.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    /// Seconds since the machine started; none when that cannot be told.
    using Uptime = std::function<std::optional<double>()>;

    /// Below this many seconds of uptime the start waits `deferredStart`.
    static constexpr double freshBootSeconds = 120;
    static constexpr std::chrono::seconds deferredStart{30};

    explicit AppDelegate(AppContext::Services services, Uptime uptime = &systemUptime,
                         QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    /// Another launch of the application, or the desktop asking to show it again: toggles the
    /// side panel.
    void applicationShouldHandleReopen();
    /// Addresses of the application's scheme ("tirvelle://contact-us"), as given: the scheme
    /// and the host are compared exactly. However many contact addresses one call holds, it
    /// starts one support flow, and only its first `maximumUrls` addresses are looked at.
    void openUrls(const QStringList& urls);
    static constexpr qsizetype maximumUrls = 64;
    /// Whether a command-line argument is an address of the application's scheme (any host),
    /// the only thing the application takes.
    static bool isAddress(const QString& argument);
    /// Whether `address` is the support contact address, scheme and host exactly.
    static bool isContactAddress(const QString& address);
    /// Opens the settings on `tab`.
    void openPreferences(PreferenceTab tab = PreferenceTab::general);
    /// Writes the widget list at once, if one was loaded; nothing before the start.
    void applicationWillTerminate();
    /// For an end that skips the quit (the display connection broke): the widget list, the
    /// settings, every note and every reminder change still waiting, written now on the calling
    /// thread, without the display, QML or an event loop.
    void writeWhatWaits();

    /// None before the start.
    AppContext* context() const { return m_context.get(); }
    bool isStarted() const { return m_started; }

    /// Now minus the kernel's boot time, in whole seconds of the shared clock's wall time.
    static std::optional<double> systemUptime();
    /// The boot time ("btime") of the contents of /proc/stat, in seconds since 1970.
    static std::optional<qint64> bootTime(const QByteArray& procStat);

Q_SIGNALS:
    /// The shell is up: the context exists, the hot keys are registered, loading has begun.
    void started();

private:
    void scheduleStart(std::chrono::seconds delay);
    void startApplication();
    void whenStarted(std::function<void()> request);

    AppContext::Services m_services;
    Uptime m_uptime;
    std::unique_ptr<Brannox::ClockTimer> m_deferredStart;
    std::unique_ptr<AppContext> m_context;
    bool m_started = false;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace Tirvelle
