import QtQuick
import Brannox
import Tirvelle

// A confirmation over whatever it fills (the owner gives it its parent): "Are you sure?", the message, "Cancel" and the
// destructive button. Either button emits `closed` (the owner clears `shown`); the destructive
// one then emits `confirmed`.
Rectangle {
    id: root

    property bool shown: false
    property string title: "Are you sure?"
    property string message
    property string confirmTitle
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    signal closed()
    signal confirmed()

    anchors.fill: parent
    visible: shown
    z: 100
    color: Qt.rgba(0, 0, 0, 0.25)

    // Nothing under the alert takes the clicks while it is open.
    TapHandler {}

    Rectangle {
        objectName: "alertCard"
        anchors.centerIn: parent
        width: 280
        height: card.implicitHeight + 32
        radius: 12
        color: root.isDark ? "#2C2C2E" : "#F2F2F7"
        border.width: 1
        border.color: root.isDark ? "#48484A" : "#D1D1D6"

        Column {
            id: card
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10

            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.family: Fonts.system
                font.pixelSize: 13
                font.bold: true
                color: palette.windowText
            }
            Text {
                width: parent.width
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: Fonts.system
                font.pixelSize: 11
                color: palette.windowText
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                SettingsButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    width: 120
                    onClicked: root.closed()
                }
                SettingsButton {
                    objectName: "confirmButton"
                    text: root.confirmTitle
                    width: 120
                    textColor: "#FF3B30"
                    onClicked: {
                        root.closed()
                        root.confirmed()
                    }
                }
            }
        }
    }
}
