import QtQuick
import Brannox

// The ringing bell of an ended run, in the given colour.
Item {
    id: bell

    property color tint: "white"

    // The 20-point frame with -2 padding on every side.
    VectorAnimationPlayer {
        id: animation
        objectName: "bellAnimation"
        anchors.fill: parent
        anchors.margins: -2
        loops: VectorAnimationPlayer.Infinite
        autoPlay: true
        source: TimerBell.source(bell.tint)
    }
}
