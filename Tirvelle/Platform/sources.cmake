list(APPEND TIRVELLE_SOURCES
    Platform/SingleInstance.h Platform/SingleInstance.cpp
    Platform/StatusItem.h Platform/StatusItem.cpp
    Platform/SystemTrayStatusItem.h Platform/SystemTrayStatusItem.cpp
    Platform/TerminationSignals.h Platform/TerminationSignals.cpp
)
list(APPEND TIRVELLE_SOURCES
    Platform/LaunchAtLogin.h Platform/LaunchAtLogin.cpp
    Platform/XdgAutostartLaunchAtLogin.h Platform/XdgAutostartLaunchAtLogin.cpp
)
