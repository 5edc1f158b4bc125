import QtQuick
import Brannox

// A row of the seven days in the user's week order; a click toggles that day's bit in
// `selectedDays` (a raw weekday set) and leaves every other bit as it was. The cells share the
// row's width and take its height; their text follows the surrounding palette.
Item {
    id: picker

    property real selectedDays: 0
    property color selectionColor: palette.highlight

    implicitWidth: 7 * 24 + 6
    implicitHeight: 24

    Row {
        objectName: "cells"
        anchors.fill: parent
        spacing: 1

        Repeater {
            model: Weekdays.orderedDays()
            HoverButtonStyle {
                id: cell

                required property var modelData
                readonly property bool selected: Weekdays.contains(picker.selectedDays, modelData)

                objectName: "day" + modelData
                width: (picker.width - 6) / 7
                height: picker.height
                padding: 0
                text: Weekdays.symbol(modelData)
                // The style scales the label, so the cell's fill belongs to it.
                contentItem: Rectangle {
                    radius: 4
                    color: cell.selected ? picker.selectionColor
                                         : Qt.rgba(0.557, 0.557, 0.576, 0.3)
                    Text {
                        anchors.centerIn: parent
                        text: cell.text
                        font: cell.font
                        color: palette.windowText
                        textFormat: Text.PlainText
                    }
                }
                onClicked: picker.selectedDays = Weekdays.toggled(picker.selectedDays, modelData)
            }
        }
    }
}
