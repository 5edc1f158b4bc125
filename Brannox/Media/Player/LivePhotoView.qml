import QtQuick
import QtMultimedia
import Brannox.Media.Player

// A live photo played like a short video: while `isPlaying`, its picture with its movie played
// once over it from the start, then the picture again; otherwise nothing. `videoFinished` names
// the picture of the live photo whose movie played to its end. The player is made with the
// first live photo shown.
Item {
    id: root

    // The live photo: its picture and its movie; empty for none.
    property url picture
    property url movie
    property bool isPlaying: false
    property real volume: 1
    property bool originalRatio: false
    readonly property bool isShowing: picture.toString() !== "" && isPlaying
    readonly property bool isMoviePlaying: playerLoader.item ? playerLoader.item.isMoviePlaying
                                                             : false

    signal videoFinished(url picture)

    onIsShowingChanged: restart()
    onPictureChanged: restart()
    onMovieChanged: restart()
    // Every new live photo, and every start, plays the movie from its beginning.
    function restart() {
        if (playerLoader.item)
            playerLoader.item.restart()
        else if (isShowing)
            playerLoader.active = true
    }

    Image {
        objectName: "livePhotoPicture"
        anchors.fill: parent
        visible: root.isShowing
        source: root.isShowing ? root.picture : ""
        asynchronous: true
        fillMode: root.originalRatio ? Image.PreserveAspectFit : Image.PreserveAspectCrop
    }

    Loader {
        id: playerLoader
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            id: content

            readonly property bool isMoviePlaying: player.playbackState === MediaPlayer.PlayingState
            // The picture of the live photo whose movie is in the player.
            property url shown

            function restart() {
                player.stop()
                shown = root.isShowing ? root.picture : ""
                player.source = root.isShowing ? root.movie : ""
                if (root.isShowing)
                    player.play()
            }
            Component.onCompleted: restart()

            MediaPlayer {
                id: player
                videoOutput: output.videoSink
                audioOutput: AudioOutput {
                    muted: root.volume === 0
                    volume: root.volume
                }
                onMediaStatusChanged: {
                    if (mediaStatus === MediaPlayer.EndOfMedia && content.shown.toString() !== "")
                        root.videoFinished(content.shown)
                }
            }
            VideoFrameView {
                id: output
                objectName: "livePhotoMovie"
                anchors.fill: parent
                visible: content.isMoviePlaying
                fit: root.originalRatio
            }
        }
    }
}
