list(APPEND BRANNOX_SOURCES
    Time/StopwatchTime.h Time/StopwatchTime.cpp
    Time/StopwatchWidget.h Time/StopwatchWidget.cpp
    Time/TimeKinds.cpp
)
list(APPEND BRANNOX_QML_FILES
    Time/StopwatchWidgetView.qml
    Time/StopwatchButtons.qml
    Time/StopwatchTimeText.qml
    Time/StopwatchLapList.qml
)
