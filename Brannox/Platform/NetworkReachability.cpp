#include "Brannox/Platform/NetworkReachability.h"

#include "Brannox/Platform/QtNetworkReachability.h"

#include <QCoreApplication>
#include <QPointer>

namespace Brannox {

namespace {

QPointer<NetworkReachability>& installed()
{
    static QPointer<NetworkReachability> instance;
    return instance;
}

} // namespace

NetworkReachability& NetworkReachability::shared()
{
    if (installed())
        return *installed();
    // Made on first use and freed with the application.
    static QPointer<QtNetworkReachability> backend;
    if (!backend)
        backend = new QtNetworkReachability(QCoreApplication::instance());
    return *backend;
}

void NetworkReachability::setShared(NetworkReachability* reachability)
{
    installed() = reachability;
}

} // namespace Brannox
