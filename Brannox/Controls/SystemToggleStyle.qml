import QtQuick
import QtQuick.Templates as T
import Brannox

// A switch alone (no label): a 40 x 24 track in `onColor` while on and gray while off, with a
// knob that slides with the controls' spring when clicked.
T.AbstractButton {
    id: control

    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    property color onColor: Resources.color("AccentColor", isDark)
    readonly property color offColor: "#8E8E93"
    readonly property color knobColor: checked
                                       ? ViewExtensions.checkingInterference("white", onColor,
                                                                             offColor)
                                       : "white"
    // Only a click animates; an on-state set from outside moves at once.
    property bool animating: false

    checkable: true
    implicitWidth: 40
    implicitHeight: 24

    onClicked: {
        animating = true
        settle.restart()
    }

    Timer {
        id: settle
        interval: SpringCurve.duration
        onTriggered: control.animating = false
    }

    background: null
    contentItem: Item {
        Rectangle {
            id: track
            anchors.centerIn: parent
            width: 40
            height: 24
            // 12.5 asked of a 24-point track: the ends are simply round.
            radius: Math.min(12.5, height / 2)
            color: control.checked ? control.onColor : control.offColor
            Behavior on color {
                enabled: control.animating
                ColorAnimation { duration: SpringCurve.duration; easing: SpringCurve.easing }
            }
        }
        Rectangle {
            width: 22
            height: 22
            radius: 11
            y: (parent.height - height) / 2
            x: (parent.width - width) / 2 + (control.checked ? 8 : -8)
            color: control.knobColor
            Behavior on x {
                enabled: control.animating
                NumberAnimation { duration: SpringCurve.duration; easing: SpringCurve.easing }
            }
        }
    }
}
