list(APPEND BRANNOX_SOURCES
    Foundation/FrameworkInfo.h Foundation/FrameworkInfo.cpp
)
