import QtQuick
import Brannox
import Tirvelle

// A segmented picker at its ideal size: one segment per option ({ value, title }, and a
// `name` for the segment's object name where the value is a number), the one
// equal to `value` selected. Choosing a segment emits `chosen` with its value; the owner
// writes it.
Rectangle {
    id: root

    property var options: []
    property var value
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    signal chosen(var value)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 24
    radius: 6
    color: isDark ? "#3A3A3C" : "#E3E3E8"

    Row {
        id: segments
        x: 2
        y: 2
        height: parent.height - 4

        Repeater {
            model: root.options

            Rectangle {
                required property var modelData
                readonly property bool selected: modelData.value === root.value
                objectName: "segment-" + (modelData.name !== undefined ? modelData.name
                                                                       : modelData.value)
                width: title.implicitWidth + 24
                height: segments.height
                radius: 5
                color: selected ? (root.isDark ? "#636366" : "#FFFFFF") : "transparent"

                Text {
                    id: title
                    anchors.centerIn: parent
                    text: parent.modelData.title
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                }
                TapHandler { onTapped: root.chosen(parent.modelData.value) }
            }
        }
    }
}
