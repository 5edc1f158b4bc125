import QtQuick
import Brannox.Media.Player

// A player's picture in a view: the whole picture in its own ratio (`originalRatio`) or filling
// the view and cropped. The volume given is the player's. The player, its items and whether it
// plays are its owner's; the view stays with the player it was first given. The frames are
// drawn by a VideoFrameView, which shows them on the software scene graph too.
Item {
    id: root

    // A QMediaPlayer (a QML MediaPlayer or one made in C++).
    property QtObject player
    property real volume: 1
    property bool originalRatio: false
    readonly property alias output: output

    VideoFrameView {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        fit: root.originalRatio
    }

    property QtObject attachedPlayer: null
    function attach() {
        if (attachedPlayer || !player)
            return
        attachedPlayer = player
        player.videoOutput = output.videoSink
    }
    onPlayerChanged: attach()
    Component.onCompleted: attach()

    // Qt's GStreamer player gives up its picture for good when its video sink cannot start
    // within a second (its start waits for this thread, which a busy start-up can hold longer):
    // the video then plays on unseen. While a playing video has shown no frame, the output is
    // handed over again, which starts the sink anew.
    Connections {
        target: root.attachedPlayer
        function onSourceChanged() { output.expectFrame() }
    }
    Timer {
        interval: 1500
        repeat: true
        running: !!root.attachedPlayer && !output.hasFrame && root.attachedPlayer.hasVideo
                 && root.attachedPlayer.playbackState === 1 // MediaPlayer.PlayingState
        onTriggered: {
            root.attachedPlayer.videoOutput = null
            root.attachedPlayer.videoOutput = output.videoSink
        }
    }

    Binding {
        target: root.player ? root.player.audioOutput : null
        when: !!root.player && !!root.player.audioOutput
        property: "volume"
        value: root.volume
    }
}
