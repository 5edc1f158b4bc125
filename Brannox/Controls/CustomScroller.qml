import QtQuick
import QtQuick.Templates as T
import Brannox

// A scroll bar with a plain rounded knob in `knobColor` over a `backgroundColor` track (clear by
// default). Set it as a scroll view's bar: `ScrollBar.vertical: CustomScroller { ... }`.
T.ScrollBar {
    id: control

    property color knobColor: "white"
    property color backgroundColor: "transparent"
    // A bar wider than high is horizontal; a square one counts as vertical.
    readonly property bool isWide: width > height

    implicitWidth: orientation === Qt.Vertical ? 12 : 100
    implicitHeight: orientation === Qt.Vertical ? 100 : 12
    minimumSize: 0.1

    background: Rectangle { color: control.backgroundColor }

    contentItem: Item {
        implicitWidth: 12
        implicitHeight: 12
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: control.isWide ? 0 : 3
            anchors.rightMargin: control.isWide ? 0 : 3
            anchors.topMargin: control.isWide ? 3 : 0
            anchors.bottomMargin: control.isWide ? 3 : 0
            radius: 3
            color: control.knobColor
        }
    }
}
