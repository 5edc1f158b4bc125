#pragma once

#include <QObject>

namespace Brannox {

/// Whether the network can be reached now, and a signal when that may have changed. The least
/// a download needs to wait for the network; the application installs nothing and gets the
/// Linux backend, tests install a fake.
class NetworkReachability : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isReachable() const = 0;

    /// The installed instance, else the process's `QtNetworkReachability`.
    static NetworkReachability& shared();
    /// Not owned; nullptr goes back to the Linux backend.
    static void setShared(NetworkReachability* reachability);

Q_SIGNALS:
    void reachabilityChanged();
};

} // namespace Brannox
