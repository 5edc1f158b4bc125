import QtQuick
import QtQuick.Shapes
import Brannox

// The drag handle: the "dragger" picture's six dots, in `color` (the surrounding foreground
// colour unless set), with 6 points of room on every side. Drawn as a shape because a picture
// cannot take the colour of where it stands.
Item {
    id: root

    property color color: palette.windowText

    implicitWidth: 24 + 2 * 6
    implicitHeight: 24 + 2 * 6

    Shape {
        objectName: "draggerDots"
        x: 6
        y: 6
        width: 24
        height: 24
        ShapePath {
            strokeColor: root.color
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M9 6h.01M15 6h.01M9 12h.01M15 12h.01M9 18h.01M15 18h.01" }
        }
    }
}
