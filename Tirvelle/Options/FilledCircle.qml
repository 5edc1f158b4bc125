import QtQuick
import QtQuick.Shapes

// The custom swatch's face: a colour wheel with a 2-point ring and a centre dot when selected.
Item {
    id: root

    property bool isSelected: false
    property bool lightAppearance: true
    readonly property color markColor: lightAppearance ? "white" : "black"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: 2
            strokeColor: Qt.alpha(root.markColor, 0.3)
            fillGradient: ConicalGradient {
                centerX: root.width / 2
                centerY: root.height / 2
                angle: 90
                GradientStop { position: 0; color: "red" }
                GradientStop { position: 0.2; color: "orange" }
                GradientStop { position: 0.4; color: "yellow" }
                GradientStop { position: 0.6; color: "green" }
                GradientStop { position: 0.8; color: "blue" }
                GradientStop { position: 1; color: "purple" }
            }
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 1
                radiusY: root.height / 2 - 1
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    Rectangle {
        objectName: "selectionDot"
        visible: root.isSelected
        anchors.centerIn: parent
        width: 6
        height: 6
        radius: 3
        color: root.markColor
    }
}
