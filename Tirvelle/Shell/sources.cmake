list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
)
list(APPEND TIRVELLE_SOURCES
    Shell/Desktop.h Shell/Desktop.cpp
    Shell/GeometryText.h Shell/GeometryText.cpp
    Shell/AdvancedDesktopDecoder.h Shell/AdvancedDesktopDecoder.cpp
    Shell/Screens.h Shell/Screens.cpp
    Shell/GridMetrics.h
    Shell/ScreenGrid.h Shell/ScreenGrid.cpp
    Shell/DesktopMonitor.h Shell/DesktopMonitor.cpp
    Shell/SystemPreferencesActionIntent.h Shell/SystemPreferencesActionIntent.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Shell/CoverContextView.qml
)
