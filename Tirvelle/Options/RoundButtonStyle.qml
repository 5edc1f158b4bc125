import QtQuick
import Brannox
import Tirvelle

// The face of a size button: a ring, filled and labelled in "TextReversed" when selected.
Item {
    id: root

    property color color: "gray"
    property bool isSelected: false
    property string text

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.isSelected ? root.color : "transparent"
        border.color: root.color
        border.width: 1
        antialiasing: true
    }
    Text {
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: root.isSelected ? AppResources.color("TextReversed",
                                                    ViewExtensions.isDark(palette.window))
                               : root.color
    }
}
