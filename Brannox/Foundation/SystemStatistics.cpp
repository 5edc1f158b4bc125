/*
 * Holds the installed backend in a function-local QPointer, so a destroyed instance reads as none
 * and shared() then stops the process through missingBackend.
 */
#include "Brannox/Foundation/SystemStatistics.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QPointer>

#include <utility>

namespace Brannox {

namespace {

QPointer<SystemStatistics>& installedStatistics()
{
    static QPointer<SystemStatistics> instance;
    return instance;
}

} // namespace

SystemStatistics& SystemStatistics::shared()
{
    if (!installedStatistics())
        missingBackend("SystemStatistics::shared()", "SystemStatistics::setShared()");
    return *installedStatistics();
}

SystemStatistics* SystemStatistics::setShared(SystemStatistics* statistics)
{
    return std::exchange(installedStatistics(), statistics);
}

} // namespace Brannox
