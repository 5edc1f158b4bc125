/*
 * Tracks NetworkManager's global State over D-Bus and emits reachabilityChanged only when the
 * reachable verdict flips. Nothing touches the bus until isReachable calls watch(). watch()
 * subscribes to owner changes, PropertiesChanged and StateChanged, then reads State once with a
 * blocking call. Later updates come from signals or asynchronous re-reads, all through setState.
 * Losing the service owner makes the state unknown, which counts as reachable.
 */
#include "Brannox/Platform/NetworkManagerStatusMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace Brannox {

namespace {

const QString managerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString stateProperty = QStringLiteral("State");
// A daemon that answers at all answers at once; one that hangs must not stall the first question.
constexpr int kFirstReadTimeoutMs = 1000;

// NMState
constexpr uint kDisconnected = 20;
constexpr uint kDisconnecting = 30;
constexpr uint kConnectedLocal = 50;

// Unwraps a QDBusVariant, then accepts any value that converts to an unsigned integer, except a
// string.
std::optional<uint> stateFrom(QVariant value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // NetworkManager sends "u"; any other integer means the same.
    bool isNumber = false;
    const uint state = value.toUInt(&isNumber);
    // toUInt would parse a numeric string, so strings are rejected explicitly: "20" gives none,
    // not disconnected.
    if (!isNumber || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return state;
}

QDBusMessage stateRequest()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        managerService, managerPath, propertiesInterface, QStringLiteral("Get"));
    // Properties.Get takes the interface name, then the property name.
    message << managerInterface << stateProperty;
    // Asking must not start a NetworkManager the system keeps off.
    message.setAutoStartService(false);
    return message;
}

} // namespace

NetworkManagerStatusMonitor::NetworkManagerStatusMonitor(QObject* parent)
    : NetworkStatusMonitor(parent)
{}

NetworkManagerStatusMonitor::NetworkManagerStatusMonitor(QDBusConnection bus, QObject* parent)
    : NetworkStatusMonitor(parent)
    , m_bus(std::move(bus))
{}

bool NetworkManagerStatusMonitor::isReachableState(std::optional<uint> state)
{
    // Unknown counts as reachable, so a download is tried rather than left waiting.
    if (!state)
        return true;
    switch (*state) {
    case kDisconnected:
    case kDisconnecting:
    case kConnectedLocal:
        return false;
    default:
        return true;
    }
}

bool NetworkManagerStatusMonitor::isReachable() const
{
    // After the first connected call m_watcher is set, so later calls return at once.
    const_cast<NetworkManagerStatusMonitor*>(this)->watch();
    return isReachableState(m_state);
}

void NetworkManagerStatusMonitor::watch()
{
    // At the first question, not at start: a process that never downloads never asks the bus.
    if (m_watcher)
        return;
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    // Without a connection no watcher is made, so the next isReachable tries again.
    if (!m_bus->isConnected())
        return;
    m_watcher = new QDBusServiceWatcher(managerService, *m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &NetworkManagerStatusMonitor::readState);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { setState(std::nullopt); });
    m_bus->connect(managerService, managerPath, propertiesInterface,
                   QStringLiteral("PropertiesChanged"), {managerInterface}, QString(), this,
                   SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    m_bus->connect(managerService, managerPath, managerInterface, QStringLiteral("StateChanged"),
                   this, SLOT(stateChanged(uint)));
    // Listening first, so a change between the two is not lost.
    const QDBusMessage reply = m_bus->call(stateRequest(), QDBus::Block, kFirstReadTimeoutMs);
    // An error or timeout leaves m_state as it was. The value is assigned without emitting
    // reachabilityChanged.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_state = stateFrom(reply.arguments().constFirst());
}

void NetworkManagerStatusMonitor::readState()
{
    // Parented to the monitor, the watcher deletes itself once the reply arrives.
    auto* call = new QDBusPendingCallWatcher(m_bus->asyncCall(stateRequest()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A failed read becomes unknown, counted as reachable.
        setState(reply.isValid() ? stateFrom(reply.argumentAt(0)) : std::nullopt);
    });
}

void NetworkManagerStatusMonitor::propertiesChanged(const QString& changedInterface,
                                                    const QVariantMap& changed,
                                                    const QStringList& invalidated)
{
    if (changedInterface != managerInterface)
        return;
    // A value carried in the signal is used directly. A State that is only invalidated is read
    // again asynchronously.
    if (const auto found = changed.find(stateProperty); found != changed.end())
        setState(stateFrom(*found));
    else if (invalidated.contains(stateProperty))
        readState();
}

void NetworkManagerStatusMonitor::stateChanged(uint state)
{
    setState(state);
}

void NetworkManagerStatusMonitor::setState(std::optional<uint> state)
{
    // Example: 70 to 20 flips to unreachable and emits; 20 to 30 stays unreachable and emits
    // nothing.
    const bool wasReachable = isReachableState(m_state);
    m_state = state;
    if (isReachableState(m_state) != wasReachable)
        Q_EMIT reachabilityChanged();
}

} // namespace Brannox
