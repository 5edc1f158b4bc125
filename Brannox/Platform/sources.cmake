find_package(PkgConfig REQUIRED)
pkg_check_modules(BRANNOX_X11 REQUIRED IMPORTED_TARGET xcb x11)

list(APPEND BRANNOX_SOURCES
    Platform/Appearance.h Platform/Appearance.cpp
    Platform/ProcSystemStatistics.h Platform/ProcSystemStatistics.cpp
    Platform/SystemStatistics.h Platform/SystemStatistics.cpp
    Platform/CompositingManager.h Platform/CompositingManager.cpp
    Platform/X11CompositingManager.h Platform/X11CompositingManager.cpp
)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::BRANNOX_X11)
list(APPEND BRANNOX_SOURCES
    Platform/ApplicationRelauncher.h
    Platform/DesktopSettingsTool.h Platform/DesktopSettingsTool.cpp
    Platform/ForkingRelauncher.h Platform/ForkingRelauncher.cpp
    Platform/SystemSettingsTool.h
)
list(APPEND BRANNOX_SOURCES
    Platform/DateComponents.h Platform/DateComponents.cpp
    Platform/NotificationTrigger.h Platform/NotificationTrigger.cpp
    Platform/NotificationRequest.h Platform/NotificationRequest.cpp
    Platform/NotificationCategory.h Platform/NotificationResponse.h
    Platform/NotificationCenter.h
    Platform/NotificationScheduler.h Platform/NotificationScheduler.cpp
    Platform/FreedesktopNotificationCenter.h Platform/FreedesktopNotificationCenter.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/DBusValue.h Platform/DBusValue.cpp
    Platform/DBusMethodCall.h Platform/DBusMethodCall.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/PaletteAppearance.h
    Platform/PortalAppearance.h Platform/PortalAppearance.cpp
)
list(APPEND BRANNOX_LINK Qt6::DBus)
list(APPEND BRANNOX_SOURCES
    Platform/NetworkStatusMonitor.h Platform/NetworkStatusMonitor.cpp
    Platform/NetworkManagerStatusMonitor.h Platform/NetworkManagerStatusMonitor.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/SoundPlayer.h Platform/SoundPlayer.cpp
    Platform/LazySoundPlayer.h Platform/LazySoundPlayer.cpp
    Platform/FrameworkLibrary.h Platform/FrameworkLibrary.cpp
)
