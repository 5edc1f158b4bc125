import QtQuick
import Brannox
import Tirvelle

// The card of the grid-style notice: the grid icon in the widget colour, the title, the text
// and a switch that turns the Sonoma grid on (or off) and closes the card.
Item {
    id: root

    readonly property bool isDark: ViewExtensions.isDark(palette.window)

    implicitWidth: 344
    implicitHeight: row.implicitHeight + 46

    Row {
        id: row
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            width: 64
            height: 64
            anchors.verticalCenter: parent.verticalCenter

            TemplateImage {
                anchors.centerIn: parent
                name: "SonomaGridBackground"
                tint: AppResources.color("Text", root.isDark)
            }
            TemplateImage {
                objectName: "foreground"
                anchors.centerIn: parent
                name: "SonomaGridForeground"
                tint: SettingsContext.widgetsColorValue
            }
        }
        Column {
            width: root.width - 40 - 64 - 12
            spacing: 12
            anchors.verticalCenter: parent.verticalCenter

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Sonoma Grid Available!"
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 18
                font.bold: true
                color: palette.windowText
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Mix match native Sonoma widgets and Tirvelles."
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 14
                color: palette.windowText
            }
            Row {
                x: -8
                spacing: 12
                SettingsToggle {
                    objectName: "activateToggle"
                    isOn: SettingsContext.screenGridStyle === Tirvelle.ScreenGridStyle.sonoma
                    onSwitched: on => {
                        SettingsContext.screenGridStyle = on ? Tirvelle.ScreenGridStyle.sonoma
                                                             : Tirvelle.ScreenGridStyle.tirvelle
                        ModalWindow.modalDismiss()
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Activate now"
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                }
            }
        }
    }
}
