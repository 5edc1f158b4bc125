import QtQuick
import QtQuick.Templates as T
import Brannox.Media.Player

// The video's progress slider, without labels: it follows the player context's time while it is not
// held, seeks its player as it moves, and pauses the player (through the sequence's
// `isProgressEditing`) while it is held. Tinted with `tintColor`.
T.Slider {
    id: slider

    property VideoPlayerContext playerContext
    property VideoSequence videoSequence
    property color tintColor: "white"

    height: 16
    // Seconds; none while the player knows no length.
    readonly property real duration: playerContext ? playerContext.player.duration / 1000 : 0
    from: 0
    to: duration > 0 ? duration : 1
    onPressedChanged: if (videoSequence) videoSequence.isProgressEditing = pressed
    onMoved: {
        if (duration > 0 && value !== playerContext.lastUpdatedTime)
            playerContext.seek(value)
    }
    Binding on value {
        value: slider.playerContext ? slider.playerContext.time.current : 0
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }
    background: Rectangle {
        x: 0
        y: (slider.height - height) / 2
        width: slider.width
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.3)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.tintColor
        }
    }
    handle: Rectangle {
        x: slider.visualPosition * (slider.width - width)
        y: (slider.height - height) / 2
        width: 10
        height: 10
        radius: 5
        color: "white"
    }
}
