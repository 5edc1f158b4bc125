#pragma once

#include <QObject>

#include <functional>

namespace Brannox {

/// The network monitor: whether the network can be reached now, a signal when that may have
/// changed, and the wait every download goes through before it sends. The composition root
/// installs the Linux backend (`NetworkManagerStatusMonitor`), tests a fake.
class NetworkStatusMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isReachable() const = 0;

    /// Calls `reached` on context's thread once the network is reachable: at once when it is
    /// now, else at the first change that makes it so. It never times out and never fails;
    /// nothing is called when context goes first. It listens before it asks, so a change
    /// between the two is not missed.
    void whenReachable(QObject* context, std::function<void()> reached);

    /// The installed instance; without one the process stops (a wiring fault).
    static NetworkStatusMonitor& shared();
    /// Not owned; returns the one it replaces.
    static NetworkStatusMonitor* setShared(NetworkStatusMonitor* reachability);

Q_SIGNALS:
    void reachabilityChanged();
};

} // namespace Brannox
