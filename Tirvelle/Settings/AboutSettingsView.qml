import QtQuick
import Brannox
import Tirvelle

// The application's name, version and rights notice, and a card about its makers.
Column {
    id: page

    readonly property bool isDark: ViewExtensions.isDark(palette.window)

    width: parent ? parent.width : implicitWidth
    padding: 20
    spacing: 20

    Row {
        spacing: 20

        Image {
            objectName: "appIcon"
            visible: SettingsContext.appIcon.toString() !== ""
            width: 64
            height: 64
            source: SettingsContext.appIcon
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            spacing: 5
            anchors.verticalCenter: parent.verticalCenter

            Row {
                spacing: 5
                Text {
                    objectName: "appName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: SettingsContext.appName
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 14
                    color: palette.windowText
                }
                Text {
                    objectName: "version"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Version " + SettingsContext.appVersion
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: "gray"
                }
            }
            Text {
                objectName: "rightsLine"
                text: SettingsContext.rightsLine
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 12
                color: "gray"
            }
        }
    }

    Rectangle {
        objectName: "makersCard"
        width: page.width - 2 * page.padding
        height: card.implicitHeight + 40
        radius: 20
        color: Qt.tint(palette.window, Qt.alpha(palette.windowText, 0.05))
        border.width: 0.5
        border.color: Qt.alpha(palette.windowText, 0.1)

        Row {
            id: card
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 20

            Image {
                width: 116
                height: 107
                source: AppResources.image("TeamAvatar")
                sourceSize: Qt.size(232, 214)
                fillMode: Image.PreserveAspectFit
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: card.width - 136
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    text: "Hello There!"
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: palette.windowText
                }
                Text {
                    width: parent.width
                    text: "We're a small team of friends, with decades of combined experience, passionate about creating the best apps possible. Thanks for using Tirvelle!"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                }
                Item {
                    width: parent.width
                    height: 34

                    SettingsButton {
                        objectName: "makersButton"
                        y: 6
                        text: "Quelvar Apps"
                        onClicked: SettingsContext.openWebsite()
                    }
                    Image {
                        anchors.right: parent.right
                        y: 6
                        width: 96
                        height: 28
                        source: AppResources.image("QuelvarFullLogo")
                        sourceSize: Qt.size(192, 56)
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
    }
}
