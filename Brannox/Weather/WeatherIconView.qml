import QtQuick
import Brannox

// One weather animation, filling the frame its user gives it. Each playback (looping, once,
// still) is a player of its own, so a change of playback starts again from the first frame.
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
        Player { loops: VectorAnimationPlayer.Infinite; autoPlay: true }
    }
    Component {
        id: once
        Player { loops: 1; autoPlay: true; onFinished: icon.ended() }
    }
    Component {
        id: still
        Player { autoPlay: false }
    }

    component Player: VectorAnimationPlayer {
        objectName: "weatherAnimation"
        source: icon.source
    }
}
