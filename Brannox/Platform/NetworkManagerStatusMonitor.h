#pragma once

#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QDBusConnection>

#include <optional>

class QDBusServiceWatcher;

namespace Brannox {

/// Reachability from NetworkManager's global state on the system bus, read as Qt's own backend
/// reads it: disconnected, disconnecting and link-local only are unreachable, everything else
/// reachable. Without NetworkManager on the bus, or while its state is unknown, the network
/// counts as reachable: a download then fails rather than waiting for ever.
class NetworkManagerStatusMonitor : public NetworkStatusMonitor
{
    Q_OBJECT

public:
    /// On the system bus, connected at the first question.
    explicit NetworkManagerStatusMonitor(QObject* parent = nullptr);
    explicit NetworkManagerStatusMonitor(QDBusConnection bus, QObject* parent = nullptr);

    bool isReachable() const override;

    /// Whether NetworkManager's `State` (NMState) lets a download start.
    static bool isReachableState(std::optional<uint> state);

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);
    void stateChanged(uint state);

private:
    void watch();
    void readState();
    void setState(std::optional<uint> state);

    std::optional<QDBusConnection> m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    std::optional<uint> m_state;
};

} // namespace Brannox
