list(APPEND TIRVELLE_SOURCES
    Settings/SettingsContext.h Settings/SettingsContext.cpp
    Settings/SettingsHints.h Settings/SettingsHints.cpp
    Settings/SettingsQmlEngine.h Settings/SettingsQmlEngine.cpp
    Settings/ThemedAppearance.h Settings/ThemedAppearance.cpp
    Settings/TemplateImage.h Settings/TemplateImage.cpp
    Settings/IntroWindow.h Settings/IntroWindow.cpp
    Settings/FeatureNotice.h Settings/FeatureNotice.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Settings/PreferencesView.qml
    Settings/PreferencesOptionList.qml
    Settings/SettingsListSection.qml
    Settings/SettingsRowView.qml
    Settings/SettingsListSeparator.qml
    Settings/HintPopoverButton.qml
    Settings/TappableRow.qml
    Settings/SettingsButton.qml
    Settings/SettingsToggle.qml
    Settings/SegmentedPicker.qml
    Settings/MenuPicker.qml
    Settings/ShortcutRecorder.qml
    Settings/ConfirmationAlert.qml
    Settings/GeneralSettingsView.qml
    Settings/AppearanceSettingsView.qml
    Settings/UpdateSettingsView.qml
    Settings/ShortcutsSettingsView.qml
    Settings/SupportSettingsView.qml
    Settings/AboutSettingsView.qml
    Settings/OnboardingView.qml
    Settings/OnboardingPageView.qml
    Settings/FeatureView.qml
    Settings/FeatureNoticeCard.qml
)
