/*
 * Watches the desktop server's screen list and reports screens that appear or disappear, along
 * with the active desktop of each new screen. Notifications are throttled: the first is delivered
 * at once, and any that arrive during the throttle interval become one delivery at its end. Each
 * delivery starts a poll that reads the screen list every tick. The poll ends at the tick limit or
 * when a timeout passes without a change. Every changed list is compared with the last known
 * screens, which also refreshes the cached desktops.
 */
#include "Tirvelle/Shell/DesktopMonitor.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Platform/DesktopServer.h"

namespace Tirvelle {

namespace {

const QString kMonitorFile = QStringLiteral("Tirvelle/DesktopMonitor");
const QString kCheck = QStringLiteral("checkForScreenChanges()");

} // namespace

DesktopMonitor::DesktopMonitor(const DesktopServer& server, QObject* parent)
    : DesktopMonitor(server, Timing(), parent)
{}

DesktopMonitor::DesktopMonitor(const DesktopServer& server, Timing timing, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_directory(server)
    , m_timing(timing)
    , m_screens(server.screens())
{
    connect(&server, &DesktopServer::screenParametersChanged, this,
            &DesktopMonitor::screenParametersChanged);
}

DesktopMonitor::~DesktopMonitor() = default;

QList<Desktop> DesktopMonitor::desktops()
{
    // Desktops are read lazily on the first request and then kept until a comparison replaces
    // them.
    if (!m_desktops)
        m_desktops = m_directory.desktops();
    return *m_desktops;
}

void DesktopMonitor::screenParametersChanged()
{
    if (m_throttleTimer && m_throttleTimer->isActive()) {
        m_notificationPending = true;
        return;
    }
    deliverScreenParametersChanged();
}

void DesktopMonitor::deliverScreenParametersChanged()
{
    m_notificationPending = false;
    // The flag is cleared before the interval starts, so notifications arriving during this
    // interval cause exactly one more delivery when it ends.
    m_throttleTimer = Brannox::Clock::shared().startSingleShot(m_timing.throttle, [this] {
        // The latest notification of the interval is delivered at its end.
        if (m_notificationPending)
            deliverScreenParametersChanged();
    });
    checkForScreenChanges();
}

void DesktopMonitor::checkForScreenChanges()
{
    // A running poll is cancelled, not resumed: the new one starts from tick zero.
    stopPoll();
    m_ticks = 0;
    // Forgetting the previous list makes the first tick of every poll run a comparison, even when
    // the screens did not change.
    m_previousList.reset();
    m_tickTimer = Brannox::Clock::shared().startRepeating(m_timing.tick, [this] { tick(); });
    restartTimeout();
}

void DesktopMonitor::restartTimeout()
{
    m_timeoutTimer =
        Brannox::Clock::shared().startSingleShot(m_timing.timeout, [this] { stopPoll(); });
}

void DesktopMonitor::stopPoll()
{
    m_tickTimer.reset();
    m_timeoutTimer.reset();
}

void DesktopMonitor::tick()
{
    ++m_ticks;
    // With a tickLimit of 5, the fifth tick stops the poll but still compares the list it read.
    const bool last = m_ticks >= m_timing.tickLimit;
    if (last)
        stopPoll();
    QList<Screen> list = m_server.screens();
    // An unchanged list does not restart the timeout, so a quiet screen list ends the poll after
    // one timeout.
    if (m_previousList && *m_previousList == list)
        return;
    m_previousList = list;
    if (!last)
        restartTimeout();
    // The comparison's listeners may start a new poll; it replaces this one cleanly.
    compareScreens(list);
}

void DesktopMonitor::compareScreens(const QList<Screen>& list)
{
    // Screens are matched by isSameDisplay rather than ==, so a display whose parameters changed
    // counts as neither removed nor added.
    const auto holds = [](const QList<Screen>& screens, const Screen& screen) {
        return std::any_of(screens.begin(), screens.end(),
                           [&](const Screen& s) { return s.isSameDisplay(screen); });
    };
    const QList<Screen> old = m_screens;

    // Removals are emitted before the screens and desktops are updated, so listeners still see the
    // old state through this monitor.
    for (const Screen& screen : old) {
        if (holds(list, screen))
            continue;
        Brannox::Sherlog::debug(QStringLiteral("Screen removed: ") +
                                    m_directory.description(screen),
                                kMonitorFile, kCheck, __LINE__);
        Q_EMIT screenDisappeared(screen);
    }

    // Desktops are refreshed before additions are handled, so each new screen's active desktop is
    // looked up in the current list.
    m_desktops = m_directory.desktops();
    m_screens = list;
    const QList<Desktop> desktops = *m_desktops;

    for (const Screen& screen : list) {
        if (holds(old, screen))
            continue;
        const QString description = m_directory.description(screen);
        Brannox::Sherlog::debug(QStringLiteral("Screen added: ") + description, kMonitorFile,
                                kCheck, __LINE__);
        Q_EMIT screenAppeared(screen);
        const std::optional<QString> identifier = m_directory.screenIdentifier(screen);
        QList<Desktop> active;
        for (const Desktop& desktop : desktops) {
            if (identifier && desktop.screenID == *identifier && desktop.isActiveSpace)
                active.append(desktop);
        }
        // Each new screen must have exactly one active desktop. Zero, which includes a screen
        // without an identifier, or several only logs an error and emits no change.
        if (active.size() == 1) {
            sendDesktopIsActiveIsChanged(active.first());
        } else {
            Brannox::Sherlog::error(QStringLiteral("Error count of active desktops (%1 on Screen: ")
                                            .arg(active.size()) +
                                        description,
                                    kMonitorFile, kCheck, __LINE__);
        }
    }

    // Consistency checks; they only log.
    const QList<std::optional<QString>> identifiers = m_directory.screenIdentifiers(list);
    // Every screen of the new list must have at least one desktop; a screen with no identifier
    // always fails this check.
    for (const std::optional<QString>& identifier : identifiers) {
        const bool hasDesktop =
            identifier && std::any_of(desktops.begin(), desktops.end(),
                                      [&](const Desktop& d) { return d.screenID == *identifier; });
        if (!hasDesktop) {
            Brannox::Sherlog::error(QStringLiteral("Screen Desktops are empty"), kMonitorFile,
                                    kCheck, __LINE__);
        }
    }
    const QList<std::optional<QString>> known = m_directory.screenIdentifiers(m_screens);
    for (const Desktop& desktop : desktops) {
        // Every desktop must belong to a screen in the new list; otherwise an error is logged.
        if (!known.contains(std::optional<QString>(desktop.screenID))) {
            Brannox::Sherlog::error(QStringLiteral("Desktop doesn't have existed Screen: ") +
                                        desktop.screenID,
                                    kMonitorFile, kCheck, __LINE__);
        }
    }
}

void DesktopMonitor::sendDesktopIsActiveIsChanged(const Desktop& desktop)
{
    // This is reached only from compareScreens, for a newly appeared screen with exactly one
    // active desktop.
    Brannox::Sherlog::debug(QStringLiteral("Active Desktop Changed: ") + desktop.description(),
                            kMonitorFile, QStringLiteral("sendDesktopIsActiveIsChanged(desktop:)"),
                            __LINE__);
    Q_EMIT activeDesktopChanged(desktop);
}

} // namespace Tirvelle
