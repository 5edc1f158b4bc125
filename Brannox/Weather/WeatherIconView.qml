import QtQuick
import Qt.labs.lottieqt
import Brannox

// One weather animation, filling the frame its user gives it. Load this file only where an
// icon is shown: it brings the animation module in. Each playback (looping, once, still) is a
// player of its own, so a change of playback starts again from the first frame.
Item {
    id: icon

    // An icon name of the condition table; empty or unknown draws nothing.
    property string name
    property bool isAnimated: true
    property bool loops: true
    // Outlined in translucent black, so that a light icon shows on a light background.
    property bool shadowed: false

    // A playback that does not loop reached its last frame.
    signal ended()

    readonly property url source: shadowed ? WeatherIcon.shadowedSource(name)
                                           : WeatherIcon.source(name)

    Loader {
        anchors.fill: parent
        active: icon.source.toString() !== ""
        sourceComponent: !icon.isAnimated ? still : icon.loops ? looping : once
    }

    Component {
        id: looping
        Player { loops: LottieAnimation.Infinite; autoPlay: true }
    }
    Component {
        id: once
        Player { loops: 1; autoPlay: true; onFinished: icon.ended() }
    }
    Component {
        id: still
        Player {
            autoPlay: false
            onStatusChanged: if (status === LottieAnimation.Ready) gotoAndStop(0)
        }
    }

    // The player lays out at the animation's own size, scaled to fill the frame; it paints
    // at the pixels shown, not the animation's 100 units.
    component Player: LottieAnimation {
        objectName: "weatherAnimation"
        transformOrigin: Item.TopLeft
        scale: width > 0 ? Math.min(icon.width / width, icon.height / height) : 1
        readonly property real pixels: scale * Math.max(1, Screen.devicePixelRatio)
        textureSize: width > 0 ? Qt.size(Math.ceil(width * pixels), Math.ceil(height * pixels))
                               : Qt.size(0, 0)
        source: icon.source
    }
}
