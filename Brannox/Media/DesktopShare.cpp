/*
 * Holds the process-wide share. An installed share wins; otherwise a freedesktop one is built on
 * first call. Destroying the installed share uninstalls it, so shared() falls back to the
 * freedesktop one.
 */
#include "Brannox/Media/DesktopShare.h"

#include "Brannox/Media/FreedesktopShare.h"

namespace Brannox {

namespace {

DesktopShare* installedShare = nullptr;

} // namespace

DesktopShare::DesktopShare() = default;

DesktopShare::~DesktopShare()
{
    if (installedShare == this)
        installedShare = nullptr;
}

DesktopShare& DesktopShare::shared()
{
    if (installedShare)
        return *installedShare;
    static FreedesktopShare freedesktop;
    return freedesktop;
}

DesktopShare* DesktopShare::setShared(DesktopShare* share)
{
    return std::exchange(installedShare, share);
}

} // namespace Brannox
