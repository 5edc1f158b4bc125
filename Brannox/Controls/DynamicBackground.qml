import QtQuick
import Brannox

// A background that follows the appearance: `light` in the light one, `dark` in the dark one.
// Put it first inside the view; it fills the view and switches as soon as the view's palette
// does, without the view being rebuilt.
Rectangle {
    property color light
    property color dark

    anchors.fill: parent
    z: -1
    color: NamedColor.isDark(palette.window) ? dark : light
}
