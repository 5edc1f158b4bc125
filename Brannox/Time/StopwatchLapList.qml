import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Brannox

// The laps, latest first, each "Lap N" and its own length, between divider lines.
ListView {
    id: list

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
        RowLayout {
            width: parent.width
            height: implicitHeight + 12
            spacing: 0
            Text {
                objectName: "lapName"
                text: qsTr("Lap %1").arg(position + 1)
                font.family: Fonts.system
                font.weight: Font.Thin
                font.pixelSize: 14
                color: list.textColor
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "lapTime"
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
