/*
 * Holds the installed reachability instance and runs one-shot callbacks once the network is
 * reachable.
 */
#include "Brannox/Platform/NetworkReachability.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

QPointer<NetworkReachability>& installedReachability()
{
    // QPointer becomes null when the installed object is destroyed, so shared() then reports a
    // missing backend instead of returning a dangling reference.
    static QPointer<NetworkReachability> instance;
    return instance;
}

} // namespace

NetworkReachability& NetworkReachability::shared()
{
    if (!installedReachability())
        missingBackend("NetworkReachability::shared()", "NetworkReachability::setShared()");
    return *installedReachability();
}

void NetworkReachability::whenReachable(QObject* context, std::function<void()> reached)
{
    // The connection and callback are shared with the lambda. Whichever path runs first
    // disconnects and clears the callback, so it runs at most once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto pending = std::make_shared<std::function<void()>>(std::move(reached));
    *connection = connect(this, &NetworkReachability::reachabilityChanged, context,
                          [this, connection, pending] {
                              // A signal after the callback ran, or while still unreachable, does
                              // nothing.
                              if (!*pending || !isReachable())
                                  return;
                              disconnect(*connection);
                              std::exchange(*pending, nullptr)();
                          });
    // Already reachable: drop the connection and run the callback now.
    if (isReachable() && *pending) {
        disconnect(*connection);
        std::exchange(*pending, nullptr)();
    }
}

NetworkReachability* NetworkReachability::setShared(NetworkReachability* reachability)
{
    return std::exchange(installedReachability(), reachability);
}

} // namespace Brannox
