list(APPEND BRANNOX_SOURCES
    Time/StopwatchTicker.h Time/StopwatchTicker.cpp
    Time/StopwatchTime.h Time/StopwatchTime.cpp
)
