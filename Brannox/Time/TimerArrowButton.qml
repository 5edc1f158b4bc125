import QtQuick
import Brannox

// An arrow of the timer's entry: the symbol padded by 8, a faint rounded background while the
// pointer is over it, and a slight shrink while pressed.
Item {
    id: button

    property string symbol
    property real size: 12
    property color color: "white"

    signal clicked()

    implicitWidth: glyph.implicitWidth + 16
    implicitHeight: glyph.implicitHeight + 16
    scale: mouse.pressed ? 0.95 : 1

    Rectangle {
        anchors.fill: parent
        // Rounded only while it shows: the software scene graph keeps an image of the corners
        // of every rounded rectangle, even a transparent one.
        radius: opacity > 0 ? 6 : 0
        color: button.color
        opacity: mouse.containsMouse ? 0.1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
        }
    }

    SymbolImage {
        id: glyph
        anchors.centerIn: parent
        name: button.symbol
        size: button.size
        color: button.color
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
