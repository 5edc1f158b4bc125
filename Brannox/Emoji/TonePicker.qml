import QtQuick
import Brannox

// The six skin tones as coloured dots; the chosen one carries a white mark, and a click
// chooses a dot's tone. `selection` is the tone's number (0 yellow to 5 dark).
Row {
    id: picker

    property int selection: 0
    signal picked(int tone)

    spacing: 8

    Repeater {
        model: ["#FFC600", "#F6DCC0", "#D9BC9A", "#B7926E", "#936646", "#55453A"]
        delegate: Rectangle {
            required property string modelData
            required property int index
            objectName: "tone" + index
            width: 18
            height: 18
            radius: 9
            color: modelData

            Rectangle {
                objectName: "mark"
                visible: picker.selection === parent.index
                anchors.centerIn: parent
                width: 6
                height: 6
                radius: 3
                color: "white"
            }
            TapHandler {
                onTapped: {
                    picker.picked(parent.index)
                }
            }
        }
    }
}
