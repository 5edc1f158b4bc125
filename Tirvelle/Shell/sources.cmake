list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
    Shell/FirstFrameLog.h Shell/FirstFrameLog.cpp
)
list(APPEND TIRVELLE_SOURCES
    Shell/Desktop.h Shell/Desktop.cpp
    Shell/GeometryText.h Shell/GeometryText.cpp
    Shell/AdvancedDesktopDecoder.h Shell/AdvancedDesktopDecoder.cpp
    Shell/Screens.h Shell/Screens.cpp
    Shell/GridMetrics.h
    Shell/ScreenGrid.h Shell/ScreenGrid.cpp
    Shell/DesktopMonitor.h Shell/DesktopMonitor.cpp
    Shell/AnalyticsEvent.h Shell/AnalyticsEvent.cpp
    Shell/AnalyticsSink.h Shell/AnalyticsSink.cpp
    Shell/AppBundle.h Shell/AppBundle.cpp
    Shell/AppColor.h Shell/AppColor.cpp
    Shell/AppIconPlacement.h
    Shell/AppImage.h Shell/AppImage.cpp
    Shell/AppResources.h Shell/AppResources.cpp
    Shell/Debouncer.h Shell/Debouncer.cpp
    Shell/EventModifiers.h Shell/EventModifiers.cpp
    Shell/LocalAnalyticsSink.h Shell/LocalAnalyticsSink.cpp
    Shell/Preferences.h Shell/Preferences.cpp
    Shell/RawEnumJsonCoding.h
    Shell/ScreenGridStyle.h
    Shell/Theme.h Shell/Theme.cpp
    Shell/WidgetListText.h Shell/WidgetListText.cpp
    Shell/WidgetType.h
    Shell/WidgetsStorage.h Shell/WidgetsStorage.cpp
    Shell/UpdateFeed.h Shell/UpdateFeed.cpp
    Shell/UpdateFeedReader.h Shell/UpdateFeedReader.cpp
    Shell/UpdateManager.h Shell/UpdateManager.cpp
    Shell/SystemReport.h Shell/SystemReport.cpp
    Shell/QuestionBox.h Shell/QuestionBox.cpp
    Shell/SupportContact.h Shell/SupportContact.cpp
    Shell/RequestReviewCard.h Shell/RequestReviewCard.cpp
    Shell/RequestReviewPlugin.h Shell/RequestReviewPlugin.cpp
    Shell/WidgetList.h Shell/WidgetList.cpp
)
find_package(Qt6 REQUIRED COMPONENTS Svg)
list(APPEND TIRVELLE_LINK Qt6::Svg)
# The application's bundle values come from the build.
set(TIRVELLE_COPYRIGHT "Copyright © 2026 The Tirvelle developers")
set_source_files_properties(Shell/AppBundle.cpp PROPERTIES COMPILE_DEFINITIONS
    "TIRVELLE_EXECUTABLE_NAME=\"Tirvelle\";TIRVELLE_COPYRIGHT=\"${TIRVELLE_COPYRIGHT}\"")
list(APPEND TIRVELLE_SOURCES
    Shell/SystemPreferencesActionIntent.h Shell/SystemPreferencesActionIntent.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Shell/KeyWindowModifier.qml
)
list(APPEND TIRVELLE_SOURCES
    Shell/WidgetWindowEnvironment.h
    Shell/WidgetQuickWindow.h Shell/WidgetQuickWindow.cpp
    Shell/WidgetDescriptions.h Shell/WidgetDescriptions.cpp
    Shell/WidgetWindowController.h Shell/WidgetWindowController.cpp
    Shell/WidgetWindowLayout.h Shell/WidgetWindowLayout.cpp
    Shell/DashboardContext.h
    Shell/DashboardOverlay.h Shell/DashboardOverlay.cpp
    Shell/Dashboard.h Shell/Dashboard.cpp
    Shell/ScreenFollower.h Shell/ScreenFollower.cpp
    Shell/WidgetsScreen.h Shell/WidgetsScreen.cpp
    Shell/DesktopShell.h Shell/DesktopShell.cpp
    Shell/PreferenceTab.h Shell/PreferenceTab.cpp
    Shell/PreferencesRouter.h Shell/PreferencesRouter.cpp
    Shell/PreferencesWindowController.h Shell/PreferencesWindowController.cpp
    Shell/HotKeys.h Shell/HotKeys.cpp
    Shell/WindowManager.h Shell/WindowManager.cpp
    Shell/AppContext.h Shell/AppContext.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Shell/WidgetWindowContent.qml
    Shell/CoverContextView.qml
    Shell/RequestReviewView.qml
)
