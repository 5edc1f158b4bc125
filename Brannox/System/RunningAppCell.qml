import QtQuick
import Brannox

// One program of the statistics list: icon, name, processor and memory shares.
Item {
    id: cell

    required property int pid
    required property string name
    required property string icon
    required property int cpu
    required property int ram

    readonly property bool dark: ViewExtensions.isDark(palette.window)

    height: 30

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: picture
                anchors.fill: parent
                source: cell.icon
                fillMode: Image.Stretch
                visible: status === Image.Ready
            }
            SymbolImage {
                anchors.fill: parent
                visible: !picture.visible
                name: "questionmark.app.dashed"
                size: 20
                color: Resources.color("Primary60", cell.dark)
            }
        }
        Text {
            objectName: "appName"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20 - 80 - 3 * parent.spacing
            text: cell.name
            elide: Text.ElideRight
            font.family: Fonts.system
            font.pixelSize: 13
            color: Resources.color("Primary60", cell.dark)
        }
        Text {
            objectName: "appCpu"
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            horizontalAlignment: Text.AlignRight
            text: cell.cpu + "%"
            font.family: Fonts.system
            font.pixelSize: 13
            color: Resources.color("StatsPercents", cell.dark)
        }
        Text {
            objectName: "appRam"
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            horizontalAlignment: Text.AlignRight
            text: cell.ram + "%"
            font.family: Fonts.system
            font.pixelSize: 13
            color: Resources.color("StatsPercents", cell.dark)
        }
    }
}
