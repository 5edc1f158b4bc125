list(APPEND TIRVELLE_SOURCES
    Options/OptionsPage.h
    Options/CustomOptionsWidget.h Options/CustomOptionsWidget.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Options/TimerOptionsView.qml
)
