import QtQuick
import QtQuick.Templates as T
import Brannox

// A button drawn as a filled circle, optionally inside a thin ring, whose label keeps a colour
// readable on the fill. It fills the frame it is given; give it a square one.
T.AbstractButton {
    id: control

    property color backgroundColor: "gray"
    property color textColor: "white"
    property color alternateColor: "black"
    property bool stroked: false
    // The label's colour: `textColor` unless it is too close to the fill.
    readonly property color labelColor: ViewExtensions.checkingInterference(
                                            textColor, backgroundColor, alternateColor)

    implicitWidth: 60
    implicitHeight: 60
    font.family: Fonts.system
    // Pressed shrinks at once; nothing here animates.
    scale: pressed ? 0.9 : 1

    background: Item {
        // Ring: a 1-point line on a circle inset by 1 point. Rounded rectangles are made only
        // while they show: the software scene graph keeps an image of their corners even while
        // they are hidden.
        Loader {
            active: control.stroked
            sourceComponent: Rectangle {
                x: 0.5
                y: 0.5
                width: control.background.width - 1
                height: control.background.height - 1
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: control.backgroundColor
            }
        }
        Rectangle {
            readonly property real inset: control.stroked ? 2 : 0
            x: inset
            y: inset
            width: parent.width - 2 * inset
            height: parent.height - 2 * inset
            radius: width / 2
            color: control.backgroundColor
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    // The disabled veil over disc and label.
    Loader {
        active: !control.enabled
        z: 1
        sourceComponent: Rectangle {
            width: control.width
            height: control.height
            radius: width / 2
            color: palette.windowText
            opacity: 0.5
        }
    }
}
