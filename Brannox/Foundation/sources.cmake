list(APPEND BRANNOX_SOURCES
    Foundation/FrameworkInfo.h Foundation/FrameworkInfo.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/Error.h
    Foundation/RawEnum.h
    Foundation/GridSize.h
    Foundation/WidgetSizeType.h Foundation/WidgetSizeType.cpp
    Foundation/PaletteColor.h Foundation/PaletteColor.cpp
    Foundation/WidgetColor.h Foundation/WidgetColor.cpp
    Foundation/WidgetLabel.h Foundation/WidgetLabel.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/ComponentsRepresentable.h Foundation/ComponentsRepresentable.cpp
    Foundation/StoredProperties.h
)
list(APPEND BRANNOX_SOURCES
    Foundation/WidgetPosition.h Foundation/WidgetPosition.cpp
    Foundation/WidgetWindow.h Foundation/WidgetWindow.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/Counter.h
    Foundation/CacheEntry.h
    Foundation/TaskSleep.h Foundation/TaskSleep.cpp
    Foundation/LatestResult.h
    Foundation/NewestWriter.h
    Foundation/Clock.h Foundation/Clock.cpp
    Foundation/TimerInterval.h
    Foundation/Ticker.h Foundation/Ticker.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/BinaryReader.h Foundation/BinaryReader.cpp
    Foundation/BinaryWriter.h
)
list(APPEND BRANNOX_SOURCES
    Foundation/LogLevel.h Foundation/LogSink.h
    Foundation/StandardErrorLogSink.h Foundation/StandardErrorLogSink.cpp
    Foundation/Sherlog.h Foundation/Sherlog.cpp
    Foundation/MissingBackend.h Foundation/MissingBackend.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/JsonCoding.h Foundation/DefaultsValue.h
    Foundation/SafeFile.h Foundation/SafeFile.cpp
    Foundation/StorageNotice.h Foundation/StorageNotice.cpp
    Foundation/UserDefaults.h Foundation/UserDefaults.cpp
    Foundation/UserDefault.h Foundation/CodableUserDefault.h
)
list(APPEND BRANNOX_SOURCES
    Foundation/TemperatureText.h Foundation/TemperatureText.cpp
    Foundation/BackgroundSource.h Foundation/BackgroundSource.cpp
    Foundation/TimeInterval.h
    Foundation/ScreenDensity.h Foundation/ScreenDensity.cpp
    Foundation/OnDidChanged.h
    Foundation/DateFormatter.h Foundation/DateFormatter.cpp
    Foundation/ZoneDatabaseTimeZone.h Foundation/ZoneDatabaseTimeZone.cpp
)
list(APPEND BRANNOX_QML_FILES
    Foundation/DynamicStack.qml
    Foundation/Card.qml
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::ICU)
list(APPEND BRANNOX_SOURCES
    Foundation/WidgetsContext.h Foundation/WidgetsContext.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/PreferencesTab.h
    Foundation/SystemPreferences.h Foundation/SystemPreferences.cpp
)
list(APPEND BRANNOX_QML_FILES
    Foundation/SystemPreferencesButton.qml
)
list(APPEND BRANNOX_SOURCES
    Foundation/PhotoBackgroundRenderer.h Foundation/PhotoBackgroundRenderer.cpp
    Foundation/PhotoBackgroundImageProvider.h Foundation/PhotoBackgroundImageProvider.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/BaseWidget.h Foundation/BaseWidget.cpp
    Foundation/NeedsAuthorization.h
    Foundation/WidgetKind.h Foundation/WidgetFamilies.h
    Foundation/WidgetRegistry.h Foundation/WidgetRegistry.cpp
    Foundation/WidgetModifier.h Foundation/WidgetModifier.cpp
    Foundation/NotificationWidget.h Foundation/NotificationWidget.cpp
)
list(APPEND BRANNOX_QML_FILES
    Foundation/WidgetFrame.qml
    Foundation/WidgetContentView.qml
    Foundation/NotificationWidgetView.qml
)
# The interfaces of the services the framework asks of the OS; their backends live in Platform/.
list(APPEND BRANNOX_SOURCES
    Foundation/Appearance.h Foundation/Appearance.cpp
    Foundation/ApplicationRelauncher.h
    Foundation/CompositingManager.h Foundation/CompositingManager.cpp
    Foundation/KeyboardFocus.h Foundation/KeyboardFocus.cpp
    Foundation/NetworkStatusMonitor.h Foundation/NetworkStatusMonitor.cpp
    Foundation/SoundPlayer.h Foundation/SoundPlayer.cpp
    Foundation/SystemSettingsTool.h
    Foundation/SystemStatistics.h Foundation/SystemStatistics.cpp
    Foundation/DateComponents.h Foundation/DateComponents.cpp
    Foundation/NotificationTrigger.h Foundation/NotificationTrigger.cpp
    Foundation/NotificationRequest.h Foundation/NotificationRequest.cpp
    Foundation/NotificationCategory.h Foundation/NotificationResponse.h
    Foundation/NotificationCenter.h
)
