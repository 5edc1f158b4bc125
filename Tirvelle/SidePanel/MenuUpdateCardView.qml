import QtQuick
import Brannox
import Tirvelle

// "Update available!" with the release notes, "Update now" and "Skip".
Rectangle {
    id: root

    required property MenuContext menu
    readonly property MenuUpdateCard card: menu.updateCard
    readonly property bool isDark: ViewExtensions.isDark(palette.window)

    objectName: "updateCard"
    visible: card.isShown
    height: visible ? column.implicitHeight : 0
    radius: 10
    color: Qt.alpha(AppResources.color("TextReversed", isDark), 0.25)
    antialiasing: true

    Column {
        id: column
        x: 24
        width: root.width - 48
        topPadding: 24

        Column {
            width: parent.width
            spacing: 6

            Text {
                width: parent.width
                text: qsTr("Update available!")
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 17
                font.weight: Font.Medium
                color: palette.windowText
            }
            Text {
                objectName: "updateDescription"
                width: parent.width
                text: root.card.updateDescription
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Fonts.system
                font.pixelSize: 13
                color: Qt.alpha(palette.windowText, 0.5)
            }
        }
        Item {
            width: parent.width
            height: updateButton.implicitHeight + 32

            ColoredBorderedButton {
                id: updateButton
                objectName: "updateNowButton"
                y: 16
                text: "Update now"
                tintColor: root.menu.widgetsColor
                onClicked: root.card.updateNow()
            }
            Text {
                objectName: "skipButton"
                anchors.right: parent.right
                anchors.verticalCenter: updateButton.verticalCenter
                text: qsTr("Skip")
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 13
                color: palette.windowText

                TapHandler {
                    onTapped: root.card.skip()
                }
            }
        }
    }
}
