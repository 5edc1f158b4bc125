list(APPEND BRANNOX_SOURCES
    Platform/Appearance.h Platform/Appearance.cpp
)
