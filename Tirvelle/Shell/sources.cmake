list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
)
