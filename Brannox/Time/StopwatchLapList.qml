import QtQuick
import QtQuick.Templates as T
import Brannox

// The laps, latest first, each "Lap N" and its own length, between divider lines.
ListView {
    id: list
    objectName: "lapList"

    property StopwatchWidget widget
    property color textColor: "white"

    readonly property var lapTexts: widget ? widget.lapTexts : []

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: lapTexts.length
    T.ScrollBar.vertical: CustomScroller {
        policy: T.ScrollBar.AlwaysOn
        visible: list.contentHeight > list.height
        knobColor: Qt.rgba(0.5, 0.5, 0.5, 0.6)
    }

    delegate: Column {
        required property int index
        // Rows are identified by their position in the laps, the latest at the top.
        readonly property int position: list.lapTexts.length - 1 - index
        x: 16
        width: list.width - 32
        spacing: 0

        Divider {}
        Item {
            width: parent.width
            height: Math.max(name.implicitHeight, time.implicitHeight) + 12
            Text {
                id: name
                objectName: "lapName"
                y: Math.round((parent.height - height) / 2)
                text: qsTr("Lap %1").arg(position + 1)
                font.family: Fonts.system
                font.weight: Font.Thin
                font.pixelSize: 14
                color: list.textColor
                textFormat: Text.PlainText
            }
            Text {
                id: time
                objectName: "lapTime"
                anchors.right: parent.right
                y: Math.round((parent.height - height) / 2)
                text: list.lapTexts[position] ?? ""
                font.family: Fonts.system
                font.weight: Font.Thin
                font.pixelSize: 14
                color: list.textColor
                textFormat: Text.PlainText
            }
        }
    }
    footer: Divider {
        x: 16
        width: list.width - 32
        visible: list.count > 0
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
    }
}
