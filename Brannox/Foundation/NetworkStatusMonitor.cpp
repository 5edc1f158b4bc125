#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

QPointer<NetworkStatusMonitor>& installed()
{
    static QPointer<NetworkStatusMonitor> instance;
    return instance;
}

} // namespace

NetworkStatusMonitor& NetworkStatusMonitor::shared()
{
    if (!installed())
        missingBackend("NetworkStatusMonitor::shared()", "NetworkStatusMonitor::setShared()");
    return *installed();
}

void NetworkStatusMonitor::whenReachable(QObject* context, std::function<void()> reached)
{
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
    return std::exchange(installed(), reachability);
}

} // namespace Brannox
