list(APPEND BRANNOX_SOURCES
    Platform/Appearance.h Platform/Appearance.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/DateComponents.h Platform/DateComponents.cpp
    Platform/NotificationTrigger.h Platform/NotificationTrigger.cpp
    Platform/NotificationRequest.h Platform/NotificationRequest.cpp
    Platform/NotificationCategory.h Platform/NotificationResponse.h
    Platform/NotificationCenter.h
    Platform/NotificationScheduler.h Platform/NotificationScheduler.cpp
    Platform/FreedesktopNotificationCenter.h Platform/FreedesktopNotificationCenter.cpp
    Platform/PortalAppearance.h Platform/PortalAppearance.cpp
)
list(APPEND BRANNOX_LINK Qt6::DBus)
