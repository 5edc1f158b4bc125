#include "Brannox/Foundation/SystemStatistics.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <utility>

namespace Brannox {

namespace {

QPointer<SystemStatistics>& installed()
{
    static QPointer<SystemStatistics> instance;
    return instance;
}

} // namespace

SystemStatistics& SystemStatistics::shared()
{
    if (!installed())
        missingBackend("SystemStatistics::shared()", "SystemStatistics::setShared()");
    return *installed();
}

SystemStatistics* SystemStatistics::setShared(SystemStatistics* statistics)
{
    return std::exchange(installed(), statistics);
}

} // namespace Brannox
