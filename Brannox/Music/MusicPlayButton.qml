import QtQuick
import Brannox

// Play or pause, as the player is; a spinner while a press waits for the player's answer.
HoverButtonStyle {
    id: control

    required property Item musicView

    implicitWidth: control.musicView.compact ? 30 : 31
    implicitHeight: control.musicView.compact ? 36 : 42
    onClicked: control.musicView.player.togglePlayback()

    contentItem: Item {
        SymbolImage {
            objectName: "playSymbol"
            anchors.centerIn: parent
            visible: !control.musicView.isLoading
            name: control.musicView.isPlaying ? "pause.fill" : "play.fill"
            size: 36
            color: "white"
        }
        // Turns only while shown: nothing redraws once the player has answered.
        Rectangle {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: control.musicView.isLoading
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.35)
            Rectangle {
                width: 6
                height: 6
                radius: 3
                x: (parent.width - width) / 2
                y: -1
                color: "white"
            }
            RotationAnimator on rotation {
                running: control.musicView.isLoading
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
            }
        }
    }
}
