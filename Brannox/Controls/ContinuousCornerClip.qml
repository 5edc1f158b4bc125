import QtQuick
import Brannox

// Rounds a view's corners: its background (`color`) is drawn as a rounded rectangle of
// `radius` and its content is cut at the rectangle's edges. The software scene graph clips only
// to rectangles, so content that reaches into the corners (a picture) brings its own rounding;
// the window of a rounded view is cut to the same shape.
Item {
    id: root

    property real radius: 0
    property color color: "transparent"
    default property alias content: inner.data

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.color
        antialiasing: true
    }
    Item {
        id: inner
        anchors.fill: parent
    }
}
