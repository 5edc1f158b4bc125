#pragma once

#include <QObject>

namespace Brannox {

/// Whether the network can be reached now, and a signal when that may have changed. The least
/// a download needs to wait for the network; the composition root installs the Linux backend
/// (`QtNetworkReachability`), tests a fake.
class NetworkReachability : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isReachable() const = 0;

    /// The installed instance; without one the process stops (a wiring fault).
    static NetworkReachability& shared();
    /// Not owned; returns the one it replaces.
    static NetworkReachability* setShared(NetworkReachability* reachability);

Q_SIGNALS:
    void reachabilityChanged();
};

} // namespace Brannox
