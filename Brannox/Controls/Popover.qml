import QtQuick
import QtQuick.Shapes
import Brannox

// A popover bubble with an arrow, in its own window, pointing at `anchorItem`. The content goes
// inside as children and sizes the bubble; the appearance follows the anchor's palette.
PopoverWindow {
    id: root

    default property alias content: body.data
    readonly property bool isDark: NamedColor.isDark(palette.window)
    readonly property color fillColor: isDark ? "#2C2C2E" : "#F6F6F6"

    palette.window: anchorItem ? anchorItem.palette.window : "#ECECEC"
    palette.windowText: anchorItem ? anchorItem.palette.windowText : "#000000"
    contentSize: Qt.size(body.childrenRect.width, body.childrenRect.height)
    color: translucent ? "transparent" : fillColor

    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: root.fillColor
            strokeColor: root.isDark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.14)
            strokeWidth: 1
            PathSvg { path: root.outlinePath }
        }
    }

    Item {
        id: body
        x: root.bodyRect.x
        y: root.bodyRect.y
        width: childrenRect.width
        height: childrenRect.height
    }
}
