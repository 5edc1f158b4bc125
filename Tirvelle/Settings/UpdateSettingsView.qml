import QtQuick
import Brannox
import Tirvelle

// The version that is available, its release notes and the button that starts the update.
PreferencesOptionList {
    SettingsListSection {
        SettingsRowView {
            objectName: "updateRow"
            title: SettingsContext.appName + " " + SettingsContext.availableVersion
            SettingsButton {
                objectName: "updateNow"
                text: "Update Now"
                onClicked: SettingsContext.updateNow()
            }
        }
        SettingsListSeparator {}
        Text {
            objectName: "releaseNotes"
            padding: 10
            text: SettingsContext.updateDescription
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Fonts.system
            font.pixelSize: 12
            color: AppResources.color("Primary60", ViewExtensions.isDark(palette.window))
        }
    }
}
