list(APPEND BRANNOX_SOURCES
    System/ByteCountText.h System/ByteCountText.cpp
    System/ProcessorLoad.h System/ProcessorLoad.cpp
    System/RunningApp.h
    System/RunningAppsModel.h System/RunningAppsModel.cpp
    System/Stats.h System/Stats.cpp
    System/StatsFigures.h System/StatsFigures.cpp
    System/StatsWidget.h System/StatsWidget.cpp
    System/SystemKinds.cpp
    System/Usage.h
)
list(APPEND BRANNOX_QML_FILES
    System/StatsWidgetView.qml
    System/RunningAppCell.qml
    System/StatsAppList.qml
)
