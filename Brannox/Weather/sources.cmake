list(APPEND BRANNOX_SOURCES
    Weather/TemperatureType.h
    Weather/ComponentsReaders.h Weather/ComponentsReaders.cpp
    Weather/Coordinates.h Weather/Coordinates.cpp
    Weather/GeocodedPlace.h
    Weather/Geocoder.h Weather/Geocoder.cpp
    Weather/OfflineGeocoder.h Weather/OfflineGeocoder.cpp
    Weather/Location.h Weather/Location.cpp
    Weather/DoubleDescription.h Weather/DoubleDescription.cpp
    Weather/HourCycle.h Weather/HourCycle.cpp
    Weather/WeatherCondition.h Weather/WeatherCondition.cpp
    Weather/ForecastDate.h Weather/ForecastDate.cpp
    Weather/Weather.h Weather/Weather.cpp
    Weather/HourForecast.h Weather/HourForecast.cpp
    Weather/DayForecast.h Weather/DayForecast.cpp
    Weather/Forecast.h Weather/Forecast.cpp
    Weather/WeatherSet.h Weather/WeatherSet.cpp
    Weather/WebTokenSigner.h Weather/WebTokenSigner.cpp
    Weather/NetworkSession.h Weather/NetworkSession.cpp
    Weather/WeatherServiceAccount.h Weather/WeatherServiceAccount.cpp
    Weather/WeatherKitAPI.h Weather/WeatherKitAPI.cpp
    Weather/SharedTask.h
    Weather/WhileAlive.h
    Weather/WeatherWidgetPlaces.h Weather/WeatherWidgetPlaces.cpp
    Weather/WeatherManager.h Weather/WeatherManager.cpp
    Weather/LocationManager.h Weather/LocationManager.cpp
    Weather/LocationLookup.h Weather/LocationLookup.cpp
    Weather/WeatherWidgetUpdates.h Weather/WeatherWidgetUpdates.cpp
    Weather/WeatherIcon.h Weather/WeatherIcon.cpp
    Weather/WeatherIconReplay.h Weather/WeatherIconReplay.cpp
    Weather/WeatherWidget.h Weather/WeatherWidget.cpp
    Weather/WeatherKinds.cpp
)
list(APPEND BRANNOX_QML_FILES
    Weather/WeatherIconView.qml
    Weather/WeatherIconItem.qml
    Weather/WeatherWidgetView.qml
)
# The weather animations, named after the icon names, and their still first frames
# (scripts/make-weather-icons).
file(GLOB _weather_animations RELATIVE "${CMAKE_CURRENT_LIST_DIR}/.."
    "${CMAKE_CURRENT_LIST_DIR}/Animations/*.json"
    "${CMAKE_CURRENT_LIST_DIR}/Animations/stills/*.svg")
list(APPEND BRANNOX_RESOURCES ${_weather_animations})
# Made by scripts/make-places from the npm package city-timezones; its notice ships beside it.
list(APPEND BRANNOX_RESOURCES
    Weather/Places/places.tsv
)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/Places/LICENSE-city-timezones.txt
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
