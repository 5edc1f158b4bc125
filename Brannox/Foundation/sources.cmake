list(APPEND BRANNOX_SOURCES
    Foundation/FrameworkInfo.h Foundation/FrameworkInfo.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/RawEnum.h
    Foundation/GridSize.h
    Foundation/WidgetSizeType.h Foundation/WidgetSizeType.cpp
    Foundation/PaletteColor.h Foundation/PaletteColor.cpp
    Foundation/WidgetColor.h Foundation/WidgetColor.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/PreferencesTab.h Foundation/PreferencesTab.cpp
    Foundation/SystemPreferences.h Foundation/SystemPreferences.cpp
)
list(APPEND BRANNOX_QML_FILES
    Foundation/SystemPreferencesButton.qml
)
list(APPEND BRANNOX_SOURCES
    Foundation/AppleScript.h Foundation/AppleScript.cpp
    Foundation/AppleScriptDescriptor.h Foundation/AppleScriptDescriptor.cpp
)
# AppleScript's interface takes the bus connection it calls on.
list(APPEND BRANNOX_LINK Qt6::DBus)
