import QtQuick
import Brannox

// Shown instead of the library rows while the picture library cannot be read. "Enable" makes
// the library's folder when there is none; a folder that exists but cannot be read needs the
// user's hand, so the row then says so and offers the system's settings.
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
            Row {
                spacing: 8
                ColoredBorderedButton {
                    text: "Ok"
                    tintColor: root.tintColor
                    onClicked: {
                        root.isConfirmationPresented = false
                        SystemPreferences.performAction("photos")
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
