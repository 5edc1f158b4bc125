import QtQuick
import QtMultimedia

// A player's picture in a view: the whole picture in its own ratio (`originalRatio`) or filling
// the view and cropped. The volume given is the player's. The player, its items and whether it
// plays are its owner's; the output stays with the player it was first given.
Item {
    id: root

    // A QMediaPlayer (a QML MediaPlayer or one made in C++).
    property QtObject player
    property real volume: 1
    property bool originalRatio: false
    readonly property alias output: output

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: root.originalRatio ? VideoOutput.PreserveAspectFit
                                     : VideoOutput.PreserveAspectCrop
    }

    property QtObject attachedPlayer: null
    function attach() {
        if (attachedPlayer || !player)
            return
        attachedPlayer = player
        player.videoOutput = output
    }
    onPlayerChanged: attach()
    Component.onCompleted: attach()

    Binding {
        target: root.player ? root.player.audioOutput : null
        when: target !== null
        property: "volume"
        value: root.volume
    }
}
