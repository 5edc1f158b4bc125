list(APPEND BRANNOX_SOURCES
    Platform/Appearance.h Platform/Appearance.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/ApplicationRelauncher.h
    Platform/DesktopSettingsTool.h Platform/DesktopSettingsTool.cpp
    Platform/ForkingRelauncher.h Platform/ForkingRelauncher.cpp
    Platform/SystemSettingsTool.h
)
