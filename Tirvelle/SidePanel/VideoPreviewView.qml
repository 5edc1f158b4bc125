import QtQuick
import QtMultimedia
import Brannox
import Brannox.Media.Player
import Tirvelle

// The video kind's preview: a silent movie looping in one player for every size; the movie
// is put in the player only when the size's movie name changes. It plays while `playing` (the
// panel is open) and pauses otherwise.
Item {
    id: root

    property BaseWidget widget
    // Size name to the movie's name in the application's resources (without ".mov").
    property var videos: ({})
    property bool playing: true
    property string lastVideoName: ""
    readonly property string videoName: widget && videos[widget.sizeTypeName] !== undefined
                                        ? videos[widget.sizeTypeName] : ""

    function load() {
        if (videoName === "") {
            player.pause()
            return
        }
        if (videoName !== lastVideoName) {
            lastVideoName = videoName
            player.source = "qrc:/qt/qml/Tirvelle/Resources/Movies/" + videoName + ".mov"
        }
        if (playing)
            player.play()
    }

    onVideoNameChanged: load()
    onPlayingChanged: playing ? load() : player.pause()
    Component.onCompleted: load()

    MediaPlayer {
        id: player
        objectName: "player"
        audioOutput: null
        loops: MediaPlayer.Infinite
    }
    // A VideoOutput shows nothing on the software scene graph the app draws with.
    VideoPlayerView {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        player: player
    }
}
