#pragma once

#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Platform/NetworkManagerStatusMonitor.h"
#include "Brannox/Platform/PaletteAppearance.h"
#include "Brannox/Platform/ProcSystemStatistics.h"
#include "Brannox/Platform/X11CompositingManager.h"
#include "Brannox/Platform/X11KeyboardFocus.h"
#include "Brannox/Weather/OfflineGeocoder.h"

namespace Tirvelle::Test {

/// The shared backends of a program that shows views the same on every desktop (widget-host,
/// the desktop probes): the palette's appearance, the real compositor check, the keyboard
/// handed between windows, key windows following the application, the real network, the
/// machine's statistics and the offline geocoder. Installed while it lives; made after the
/// application.
struct ProbeBackends
{
    ProbeBackends()
    {
        Brannox::Appearance::setCurrent(&appearance);
        Brannox::CompositingManager::setCurrent(&compositing);
        Brannox::KeyboardFocus::setCurrent(&keyboardFocus);
        Brannox::KeyWindowNotifier::setShared(&keyWindows);
        Brannox::NetworkStatusMonitor::setShared(&network);
        Brannox::SystemStatistics::setShared(&systemStatistics);
        Brannox::Geocoder::setShared(&geocoder);
    }

    Brannox::PaletteAppearance appearance;
    Brannox::X11CompositingManager compositing;
    Brannox::X11KeyboardFocus keyboardFocus;
    Brannox::KeyWindowNotifier keyWindows{true};
    Brannox::NetworkManagerStatusMonitor network;
    Brannox::ProcSystemStatistics systemStatistics;
    Brannox::OfflineGeocoder geocoder;
};

} // namespace Tirvelle::Test
