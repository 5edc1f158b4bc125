/*
 * Keeps one process-wide monitor behind a non-owning guarded pointer and implements the
 * wait-until-reachable helper that every backend inherits. `setShared` installs a monitor.
 * `shared` reads it and stops the process when nothing is installed. `whenReachable` pairs a
 * signal connection with an immediate check.
 */
#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

// A function-local static, so the slot exists on first use; being a QPointer, it reads as null
// again once the installed monitor is destroyed.
QPointer<NetworkStatusMonitor>& installedReachability()
{
    static QPointer<NetworkStatusMonitor> instance;
    return instance;
}

} // namespace

NetworkStatusMonitor& NetworkStatusMonitor::shared()
{
    if (!installedReachability())
        missingBackend("NetworkStatusMonitor::shared()", "NetworkStatusMonitor::setShared()");
    return *installedReachability();
}

void NetworkStatusMonitor::whenReachable(QObject* context, std::function<void()> reached)
{
    // The connection and the callback sit in shared heap cells so that either path can disconnect
    // the lambda. Swapping `pending` to null makes the callback run at most once, whichever path
    // gets there first.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto pending = std::make_shared<std::function<void()>>(std::move(reached));
    *connection = connect(this, &NetworkStatusMonitor::reachabilityChanged, context,
                          [this, connection, pending] {
                              if (!*pending || !isReachable())
                                  return;
                              disconnect(*connection);
                              std::exchange(*pending, nullptr)();
                          });
    if (isReachable() && *pending) {
        disconnect(*connection);
        std::exchange(*pending, nullptr)();
    }
}

NetworkStatusMonitor* NetworkStatusMonitor::setShared(NetworkStatusMonitor* reachability)
{
    return std::exchange(installedReachability(), reachability);
}

} // namespace Brannox
