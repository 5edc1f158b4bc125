#include "Brannox/Platform/NetworkReachability.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <utility>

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
    if (!installed())
        missingBackend("NetworkReachability::shared()", "NetworkReachability::setShared()");
    return *installed();
}

NetworkReachability* NetworkReachability::setShared(NetworkReachability* reachability)
{
    return std::exchange(installed(), reachability);
}

} // namespace Brannox
