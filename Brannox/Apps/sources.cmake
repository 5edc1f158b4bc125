list(APPEND BRANNOX_SOURCES
    Apps/Application.h Apps/Application.cpp
    Apps/ApplicationIcon.h Apps/ApplicationIcon.cpp
    Apps/ApplicationLauncher.h Apps/ApplicationLauncher.cpp
    Apps/ApplicationScan.h Apps/ApplicationScan.cpp
    Apps/AppsKinds.cpp
    Apps/AppsWidget.h Apps/AppsWidget.cpp
    Apps/DesktopEntry.h Apps/DesktopEntry.cpp
    Apps/DraggingManager.h Apps/DraggingManager.cpp
    Apps/InstalledApplications.h Apps/InstalledApplications.cpp
)
list(APPEND BRANNOX_QML_FILES
    Apps/AppsWidgetView.qml
)
