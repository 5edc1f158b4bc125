list(APPEND TIRVELLE_SOURCES
    Platform/SingleInstance.h Platform/SingleInstance.cpp
    Platform/StatusItem.h Platform/StatusItem.cpp
    Platform/StatusMenu.h
    Platform/SystemTrayStatusItem.h Platform/SystemTrayStatusItem.cpp
    Platform/DBusMenuExporter.h Platform/DBusMenuExporter.cpp
    Platform/StatusNotifierItem.h Platform/StatusNotifierItem.cpp
    Platform/StatusMenuPopup.h Platform/StatusMenuPopup.cpp
    Platform/XEmbedTrayIcon.h Platform/XEmbedTrayIcon.cpp
    Platform/TerminationSignals.h Platform/TerminationSignals.cpp
    Platform/CompanionProgram.h Platform/CompanionProgram.cpp
)
list(APPEND TIRVELLE_SOURCES
    Platform/Screen.h Platform/WindowLayer.h
    Platform/DesktopCoordinates.h Platform/DesktopCoordinates.cpp
    Platform/DisplayIdentity.h Platform/DisplayIdentity.cpp
    Platform/DockStrut.h Platform/DockStrut.cpp
    Platform/DesktopServer.h Platform/DesktopServer.cpp
    Platform/XcbDesktopServer.h Platform/XcbDesktopServer.cpp
    Platform/XcbDisplayScreen.h Platform/XcbDisplayScreen.cpp
    Platform/XcbHelpers.h
    Platform/PointerPressMonitor.h Platform/PointerPressMonitor.cpp
    Platform/XcbPointerPressMonitor.h Platform/XcbPointerPressMonitor.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TIRVELLE_XCB REQUIRED IMPORTED_TARGET xcb xcb-ewmh xcb-xinput)
list(APPEND TIRVELLE_LINK PkgConfig::TIRVELLE_XCB)
list(APPEND TIRVELLE_SOURCES
    Platform/LaunchAtLogin.h Platform/LaunchAtLogin.cpp
    Platform/XdgAutostartLaunchAtLogin.h Platform/XdgAutostartLaunchAtLogin.cpp
)
list(APPEND TIRVELLE_SOURCES
    Platform/HotKeyService.h Platform/HotKeyService.cpp
    Platform/InertHotKeyService.h Platform/InertHotKeyService.cpp
    Platform/XcbHotKeyService.h Platform/XcbHotKeyService.cpp
)
pkg_check_modules(TIRVELLE_XCB_KEYS REQUIRED IMPORTED_TARGET xcb-keysyms xcb-xkb)
list(APPEND TIRVELLE_LINK PkgConfig::TIRVELLE_XCB_KEYS)
