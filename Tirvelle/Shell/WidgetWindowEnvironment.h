#pragma once

class QQmlEngine;

namespace Brannox {
class CompositingManager;
}

namespace Tirvelle {

class DesktopServer;
class DesktopMonitor;
class Preferences;

/// What every widget window needs of the application: the desktop it stands on, the screens
/// as the widgets screen knows them, the settings, the QML engine that makes the views, and
/// whether translucent windows can be drawn. All of it outlives the windows.
struct WidgetWindowEnvironment
{
    DesktopServer& server;
    DesktopMonitor& monitor;
    Preferences& preferences;
    QQmlEngine& engine;
    const Brannox::CompositingManager& compositing;
};

} // namespace Tirvelle
