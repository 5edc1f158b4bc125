list(APPEND BRANNOX_SOURCES
    Weather/TemperatureType.h
    Weather/ComponentsReaders.h Weather/ComponentsReaders.cpp
    Weather/Coordinates.h Weather/Coordinates.cpp
    Weather/Location.h Weather/Location.cpp
)
