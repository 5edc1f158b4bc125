#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/Desktop.h"
#include "Tirvelle/Shell/Screens.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace Tirvelle {

class DesktopServer;

/// Watches the connected screens and reports their changes. Each screen-parameters
/// notification (at most one per 500 ms) starts a poll of the screen list every 0.1 s for
/// 600 ticks; each list that differs from the tick before is compared with the known screens:
/// every gone screen is reported first, then each new screen followed at once by its active
/// desktop. All signals are sent synchronously on the main thread and replay nothing. The
/// timers run on the shared `Brannox::Clock`.
///
/// Space switches are not reported: widgets follow the plain desktop list, where every screen
/// has one desktop. `desktopRemoved` exists for listeners that handle it but is never sent.
class DesktopMonitor : public QObject
{
    Q_OBJECT

public:
    /// Ticks of a poll, and its time-out in seconds without a changed list.
    static constexpr int screenCheckLimit = 600;

    struct Timing
    {
        std::chrono::milliseconds throttle{500};
        std::chrono::milliseconds tick{100};
        int tickLimit = screenCheckLimit;
        std::chrono::milliseconds timeout{std::chrono::seconds(screenCheckLimit)};
    };

    explicit DesktopMonitor(const DesktopServer& server, QObject* parent = nullptr);
    DesktopMonitor(const DesktopServer& server, Timing timing, QObject* parent = nullptr);
    ~DesktopMonitor() override;

    /// The plain desktop list as of the last comparison (read on first use before that).
    QList<Desktop> desktops();
    /// The known screens: those at creation, then the last list compared.
    QList<Screen> screens() const { return m_screens; }
    /// Whether a poll is running.
    bool isPolling() const { return m_tickTimer && m_tickTimer->isActive(); }
    /// Names and lists of places, read from the same server.
    const Screens& screenDirectory() const { return m_directory; }

    /// Starts a new poll of the screen list, replacing a running one.
    void checkForScreenChanges();
    /// Logs the desktop and sends it on `activeDesktopChanged`.
    void sendDesktopIsActiveIsChanged(const Tirvelle::Desktop& desktop);

Q_SIGNALS:
    /// A screen that was not known is connected.
    void screenAppeared(const Tirvelle::Screen& screen);
    /// A known screen is gone; `screens()` still lists it while this is sent.
    void screenDisappeared(const Tirvelle::Screen& screen);
    void desktopRemoved(const Tirvelle::Desktop& desktop);
    /// The active desktop of a newly connected screen.
    void activeDesktopChanged(const Tirvelle::Desktop& desktop);

private:
    void screenParametersChanged();
    void deliverScreenParametersChanged();
    void tick();
    void stopPoll();
    void restartTimeout();
    void compareScreens(const QList<Screen>& list);

    const DesktopServer& m_server;
    Screens m_directory;
    Timing m_timing;
    QList<Screen> m_screens;
    std::optional<QList<Desktop>> m_desktops;

    std::unique_ptr<Brannox::ClockTimer> m_throttleTimer;
    bool m_notificationPending = false;
    std::unique_ptr<Brannox::ClockTimer> m_tickTimer;
    std::unique_ptr<Brannox::ClockTimer> m_timeoutTimer;
    int m_ticks = 0;
    std::optional<QList<Screen>> m_previousList;
};

} // namespace Tirvelle
