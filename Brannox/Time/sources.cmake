list(APPEND BRANNOX_SOURCES
    Time/AlarmAnimation.h Time/AlarmAnimation.cpp
    Time/AlarmSounds.h Time/AlarmSounds.cpp
    Time/AlarmTexts.h Time/AlarmTexts.cpp
    Time/AlarmWidget.h Time/AlarmWidget.cpp
    Time/ClockWidget.h Time/ClockWidget.cpp
    Time/CountdownTime.h Time/CountdownTime.cpp
    Time/CountdownWidget.h Time/CountdownWidget.cpp
    Time/DateFields.h Time/DateFields.cpp
    Time/TimeIsDoneNotification.h Time/TimeIsDoneNotification.cpp
    Time/StopwatchTime.h Time/StopwatchTime.cpp
    Time/StopwatchWidget.h Time/StopwatchWidget.cpp
    Time/TimeKinds.cpp
    Time/TimerBell.h Time/TimerBell.cpp
    Time/TimerEntry.h Time/TimerEntry.cpp
    Time/TimerTime.h Time/TimerTime.cpp
    Time/TimerWidget.h Time/TimerWidget.cpp
)
list(APPEND BRANNOX_QML_FILES
    Time/AlarmRingingPanel.qml
    Time/AlarmWidgetView.qml
    Time/ClockWidgetView.qml
    Time/CountdownWidgetView.qml
    Time/CountdownGauge.qml
    Time/StopwatchWidgetView.qml
    Time/StopwatchButtons.qml
    Time/StopwatchTimeText.qml
    Time/StopwatchLapList.qml
    Time/TimerArrowButton.qml
    Time/TimerFieldColumn.qml
    Time/TimerRingingBell.qml
    Time/TimerRunScreen.qml
    Time/TimerWidgetView.qml
)
list(APPEND BRANNOX_RESOURCES
    Time/Animations/alarm.json
    Time/Animations/bell.json
    Time/AlarmSounds/Alert.aiff
    Time/AlarmSounds/Beacon.aiff
    Time/AlarmSounds/Chirp.aiff
    Time/AlarmSounds/Klaxon.aiff
    Time/AlarmSounds/Pulse.aiff
    Time/AlarmSounds/Sunrise.aiff
)
