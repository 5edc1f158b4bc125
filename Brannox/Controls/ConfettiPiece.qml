import QtQuick
import QtQuick.Shapes
import Brannox

// One piece of confetti: a square, a circle, a strip or a triangle, spinning and flipping.
Item {
    id: root

    property real size: 10
    property color color: "white"
    readonly property int shape: Math.floor(Math.random() * 4)

    width: size
    height: size
    transform: Scale {
        origin.x: root.size / 2
        origin.y: root.size / 2
        SequentialAnimation on xScale {
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: -1; duration: 300 + Math.random() * 500 }
            NumberAnimation { from: -1; to: 1; duration: 300 + Math.random() * 500 }
        }
    }
    RotationAnimation on rotation {
        from: Math.random() * 360
        to: from + (Math.random() < 0.5 ? 360 : -360)
        duration: 800 + Math.random() * 1200
        loops: Animation.Infinite
    }

    Rectangle {
        visible: root.shape < 3
        anchors.centerIn: parent
        width: root.size
        height: root.shape === 2 ? root.size * 0.4 : root.size
        radius: root.shape === 1 ? root.size / 2 : 0
        color: root.color
    }
    Shape {
        visible: root.shape === 3
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: root.color
            startX: root.size / 2; startY: 0
            PathLine { x: root.size; y: root.size }
            PathLine { x: 0; y: root.size }
            PathLine { x: root.size / 2; y: 0 }
        }
    }
}
