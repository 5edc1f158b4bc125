import QtQuick
import Brannox

// Shown instead of the library rows while the picture library cannot be read. "Enable" makes
// the library's folder when there is none; a folder that exists but cannot be read needs the
// user's hand, so the row then says so and shows the folder in the file manager.
ListRow {
    id: root

    required property var access
    property color tintColor: "white"
    property bool isConfirmationPresented: false

    title: "Photos permissions"

    ColoredBorderedButton {
        objectName: "enableButton"
        text: "Enable"
        tintColor: root.tintColor
        onClicked: {
            if (root.access.isNotDetermined)
                root.access.requestAuthorization()
            else
                root.isConfirmationPresented = true
        }
    }

    Popover {
        anchorItem: root
        presented: root.isConfirmationPresented
        onDismissed: root.isConfirmationPresented = false
        Column {
            padding: 12
            spacing: 8
            Text {
                text: "After permissions are enabled please restart Tirvelle"
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 13
                color: palette.windowText
            }
            // What enables them here: the folder's own permissions ("Ok" shows the folder).
            Text {
                objectName: "permissionHint"
                width: 300
                text: qsTr("Tirvelle reads pictures from %1. Give yourself read access to it in the file manager (Properties, Permissions), or set another Pictures folder in ~/.config/user-dirs.dirs.").arg(root.access.folder())
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Fonts.system
                font.pixelSize: 11
                color: palette.windowText
                opacity: 0.7
            }
            Row {
                spacing: 8
                ColoredBorderedButton {
                    objectName: "okButton"
                    text: "Ok"
                    tintColor: root.tintColor
                    onClicked: {
                        root.isConfirmationPresented = false
                        root.access.showFolder()
                    }
                }
                BorderedButton {
                    text: "Cancel"
                    onClicked: root.isConfirmationPresented = false
                }
            }
        }
    }
}
