import QtQuick
import Brannox

// One column of the timer's entry: the up arrow, the value, the down arrow and the unit. A click
// on the column that no arrow takes focuses the field.
Item {
    id: column

    property TimerEntry entry
    property int field: 0
    property string name
    property string unit
    property int value: 0
    property bool focused: false
    property var metrics
    property color widgetColor
    property color textColor
    property color secondaryColor

    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight

    MouseArea {
        anchors.fill: parent
        onClicked: column.entry.focus(column.field)
    }

    Column {
        id: stack
        spacing: 1

        TimerArrowButton {
            objectName: column.name + "UpButton"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "chevron.up"
            size: column.metrics.arrow
            color: column.textColor
            onClicked: column.entry.stepUp(column.field)
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: column.metrics.valueWidth
            height: valueText.implicitHeight + 8
            // Rounded only while it shows, as the arrows' backgrounds.
            radius: column.focused ? 6 : 0
            color: column.focused ? column.widgetColor : "transparent"
            clip: true

            Text {
                id: valueText
                objectName: column.name + "Value"
                anchors.centerIn: parent
                text: Number(column.value).toLocaleString(Qt.locale(), "f", 0)
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: column.metrics.valueFont
                color: column.textColor
            }
        }

        TimerArrowButton {
            objectName: column.name + "DownButton"
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "chevron.down"
            size: column.metrics.arrow
            color: column.textColor
            onClicked: column.entry.stepDown(column.field)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: column.unit
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: column.metrics.unit
            color: column.secondaryColor
        }
    }
}
