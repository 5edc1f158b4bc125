find_package(PkgConfig REQUIRED)
pkg_check_modules(BRANNOX_X11 REQUIRED IMPORTED_TARGET xcb xcb-res x11)

list(APPEND BRANNOX_SOURCES
    Platform/ProcSystemStatistics.h Platform/ProcSystemStatistics.cpp
    Platform/DesktopEntries.h Platform/DesktopEntries.cpp
    Platform/X11WindowPrograms.h Platform/X11WindowPrograms.cpp
    Platform/X11CompositingManager.h Platform/X11CompositingManager.cpp
    Platform/X11KeyboardFocus.h Platform/X11KeyboardFocus.cpp
)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::BRANNOX_X11)
list(APPEND BRANNOX_SOURCES
    Platform/DesktopSettingsTool.h Platform/DesktopSettingsTool.cpp
    Platform/ForkingRelauncher.h Platform/ForkingRelauncher.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/NotificationScheduler.h Platform/NotificationScheduler.cpp
    Platform/FreedesktopNotificationCenter.h Platform/FreedesktopNotificationCenter.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/DBusValue.h Platform/DBusValue.cpp
    Platform/DBusMethodCall.h Platform/DBusMethodCall.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/FolderOpener.h Platform/FolderOpener.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/PaletteAppearance.h
    Platform/PortalAppearance.h Platform/PortalAppearance.cpp
)
list(APPEND BRANNOX_LINK Qt6::DBus)
list(APPEND BRANNOX_SOURCES
    Platform/NetworkManagerStatusMonitor.h Platform/NetworkManagerStatusMonitor.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/LazySoundPlayer.h Platform/LazySoundPlayer.cpp
    Platform/FrameworkLibrary.h Platform/FrameworkLibrary.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/SystemClock.h Platform/SystemClock.cpp
    Platform/JournalLogSink.h Platform/JournalLogSink.cpp
)
pkg_check_modules(LIBSYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::LIBSYSTEMD)
