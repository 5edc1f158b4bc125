list(APPEND BRANNOX_SOURCES
    Weather/TemperatureType.h
)
