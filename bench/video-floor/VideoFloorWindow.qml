import QtQuick
import QtMultimedia

// One small video widget's window at its grid cell, and nothing else: the clip filling a card
// of the widget's size, played over and over without sound.
Window {
    required property int index
    required property url clip

    x: 15 + Math.floor(index / 5) * 180
    y: 40 + (index % 5) * 180
    width: 155
    height: 175
    flags: Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
    color: "#2E3440"
    visible: true

    VideoOutput {
        id: output
        anchors.fill: parent
        anchors.topMargin: 20
        fillMode: VideoOutput.PreserveAspectCrop
    }
    MediaPlayer {
        source: clip
        loops: MediaPlayer.Infinite
        videoOutput: output
        audioOutput: AudioOutput { muted: true }
        Component.onCompleted: play()
    }
}
