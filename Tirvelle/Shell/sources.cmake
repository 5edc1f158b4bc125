list(APPEND TIRVELLE_SOURCES
    Shell/AppDelegate.h Shell/AppDelegate.cpp
    Shell/SceneGraphSettings.h Shell/SceneGraphSettings.cpp
)
list(APPEND TIRVELLE_SOURCES
    Shell/AppIconPlacement.h Shell/AppIconPlacement.cpp
    Shell/Debouncer.h Shell/Debouncer.cpp
    Shell/RawValueTable.h
    Shell/ScreenGridStyle.h Shell/ScreenGridStyle.cpp
    Shell/Theme.h Shell/Theme.cpp
)
