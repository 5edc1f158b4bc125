list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
)
list(APPEND TIRVELLE_SOURCES
    Shell/AnalyticsEvent.h Shell/AnalyticsEvent.cpp
    Shell/AnalyticsSink.h Shell/AnalyticsSink.cpp
    Shell/AppIconPlacement.h Shell/AppIconPlacement.cpp
    Shell/Debouncer.h Shell/Debouncer.cpp
    Shell/LocalAnalyticsSink.h Shell/LocalAnalyticsSink.cpp
    Shell/RawValueTable.h
    Shell/ScreenGridStyle.h Shell/ScreenGridStyle.cpp
    Shell/Theme.h Shell/Theme.cpp
)
