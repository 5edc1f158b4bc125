list(APPEND TIRVELLE_SOURCES
    Options/OptionsPage.h
    Options/CustomOptionsWidget.h Options/CustomOptionsWidget.cpp
    Options/OptionsContext.h Options/OptionsContext.cpp
    Options/ColorPanel.h Options/ColorPanel.cpp
    Options/ColorPanelHost.h Options/ColorPanelHost.cpp
    Options/BackgroundRowModel.h Options/BackgroundRowModel.cpp
    Options/FileSourceImport.h Options/FileSourceImport.cpp
    Options/PhotoLibraryAccess.h Options/PhotoLibraryAccess.cpp
    Options/PhotoPickerModel.h Options/PhotoPickerModel.cpp
    Options/LocationSearch.h Options/LocationSearch.cpp
    Options/AppsWidgetOptions.h Options/AppsWidgetOptions.cpp
    Options/NotesWidgetOptions.h Options/NotesWidgetOptions.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Options/OptionsPopover.qml
    Options/ContextMenuOptionList.qml
    Options/StackNavigationView.qml
    Options/BackButton.qml
    Options/DefaultSections.qml
    Options/WidgetOptionsPage.qml
    Options/LabelRow.qml
    Options/SoundPickerRow.qml
    Options/ToggleRow.qml
    Options/SimpleWidgetOptionsView.qml
    Options/CalendarWidgetOptionView.qml
    Options/RemindersWidgetOptionView.qml
    Options/ColorButtonsRow.qml
    Options/WidgetColorPicker.qml
    Options/ColorButtonStyle.qml
    Options/FilledCircle.qml
    Options/BackgroundRow.qml
    Options/BackgroundPhotoParametersRow.qml
    Options/FileSourceRow.qml
    Options/BorderedButton.qml
    Options/FileSourceDialog.qml
    Options/AlbumSourceRow.qml
    Options/PhotoSourceRow.qml
    Options/PhotoPicker.qml
    Options/PhotoPermissionRow.qml
    Options/SizeButtonsRow.qml
    Options/RoundButtonStyle.qml
    Options/PinToTopRow.qml
    Options/ShortcutsSection.qml
    Options/DeleteCell.qml
    Options/OptionButtonLabel.qml
    Options/StopwatchWidgetOptionsView.qml
    Options/PhotosWidgetOptionsView.qml
    Options/VideoWidgetOptionsView.qml
    Options/NotificationWidgetOptionsView.qml
)
list(APPEND TIRVELLE_QML_FILES
    Options/TimerWidgetOptionsView.qml
    Options/AlarmWidgetOptionsView.qml
)
list(APPEND TIRVELLE_QML_FILES
    Options/ClockWidgetOptionsView.qml
    Options/WeatherWidgetOptionsView.qml
    Options/LocationSearchView.qml
    Options/CountdownWidgetOptionsView.qml
    Options/CountdownDatePicker.qml
    Options/SteppingField.qml
)
list(APPEND TIRVELLE_QML_FILES
    Options/AppsWidgetOptionsView.qml
    Options/EmojiWidgetOptionsView.qml
    Options/MusicWidgetOptionsView.qml
    Options/BrowserWidgetOptionsView.qml
    Options/TikTokWidgetOptionsView.qml
)
list(APPEND TIRVELLE_QML_FILES
    Options/NotesWidgetOptionsView.qml
)
