list(APPEND BRANNOX_SOURCES
    Platform/Appearance.h Platform/Appearance.cpp
)
list(APPEND BRANNOX_SOURCES
    Platform/PortalAppearance.h Platform/PortalAppearance.cpp
)
list(APPEND BRANNOX_LINK Qt6::DBus)
