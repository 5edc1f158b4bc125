list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
)
list(APPEND TIRVELLE_SOURCES
    Shell/SystemPreferencesActionIntent.h Shell/SystemPreferencesActionIntent.cpp
)
