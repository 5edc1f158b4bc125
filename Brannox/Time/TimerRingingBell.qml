import QtQuick
import Qt.labs.lottieqt
import Brannox

// The ringing bell of an ended run, in the given colour. A file of its own so that the animation
// module loads only when a run has ended.
Item {
    id: bell

    property color tint: "white"

    LottieAnimation {
        objectName: "bellAnimation"
        // The 20-point frame with -2 padding on every side, scaled to fit.
        x: -2
        y: -2
        width: bell.width + 4
        height: bell.height + 4
        loops: LottieAnimation.Infinite
        autoPlay: true
        source: TimerBell.source(bell.tint)
    }
}
