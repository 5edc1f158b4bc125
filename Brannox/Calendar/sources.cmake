list(APPEND BRANNOX_SOURCES
    Calendar/CalendarItems.h Calendar/CalendarItems.cpp
    Calendar/EventStore.h
    Calendar/ReminderFile.h Calendar/ReminderFile.cpp
    Calendar/IcalFolderStore.h Calendar/IcalFolderStore.cpp
    Calendar/PreviewCalendarData.h Calendar/PreviewCalendarData.cpp
    Calendar/EventManager.h Calendar/EventManager.cpp
    Calendar/CalendarWidget.h Calendar/CalendarWidget.cpp
    Calendar/RemindersWidget.h Calendar/RemindersWidget.cpp
    Calendar/CalendarEventList.h Calendar/CalendarEventList.cpp
    Calendar/CalendarMonth.h Calendar/CalendarMonth.cpp
    Calendar/ReminderList.h Calendar/ReminderList.cpp
    Calendar/CalendarKinds.cpp
)
list(APPEND BRANNOX_QML_FILES
    Calendar/CalendarWidgetView.qml
    Calendar/CalendarMonthGrid.qml
    Calendar/CalendarAccessOverlay.qml
    Calendar/RemindersWidgetView.qml
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BRANNOX_ICAL REQUIRED IMPORTED_TARGET libical)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::BRANNOX_ICAL)
