import QtQuick
import Qt.labs.lottieqt
import Brannox

// The ringing bell of an ended run, in the given colour. A file of its own so that the animation
// module loads only when a run has ended.
Item {
    id: bell

    property color tint: "white"

    // The 20-point frame with -2 padding on every side. The player draws at the animation's own
    // size, so it is scaled to fit the frame.
    LottieAnimation {
        id: animation
        objectName: "bellAnimation"
        x: -2
        y: -2
        transformOrigin: Item.TopLeft
        scale: width > 0 ? Math.min((bell.width + 4) / width, (bell.height + 4) / height) : 1
        loops: LottieAnimation.Infinite
        autoPlay: true
        source: TimerBell.source(bell.tint)
    }
}
