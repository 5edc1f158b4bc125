import QtQuick
import Brannox
import Tirvelle

// The application's global shortcuts, each with its recorder.
PreferencesOptionList {
    padding: 8

    SettingsListSection {
        Repeater {
            model: SettingsContext.shortcutNames

            Column {
                id: entry
                required property string modelData
                required property int index
                width: parent ? parent.width : 0

                SettingsRowView {
                    width: parent.width
                    title: entry.modelData
                    ShortcutRecorder {
                        objectName: "recorder-" + entry.modelData
                        name: entry.modelData
                    }
                }
                SettingsListSeparator {
                    objectName: "separator"
                    width: parent.width
                    visible: entry.index < SettingsContext.shortcutNames.length - 1
                }
            }
        }
    }
}
