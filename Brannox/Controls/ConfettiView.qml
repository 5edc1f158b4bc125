import QtQuick
import QtQuick.Particles
import Brannox

// One burst of confetti from the centre of a clear area of `screenSize`. The particle system
// lives in a Loader that is unloaded once the last piece has fallen: a live system keeps
// repainting even when it has nothing left to draw.
Item {
    id: root

    property size screenSize: Qt.size(1920, 1080)
    // The burst's settings.
    property int counter: 0
    property int num: 100
    property list<color> colors: ["#007AFF", "#FF3B30", "#34C759", "#FFCC00", "#FF2D55",
                                  "#AF52DE", "#FF9500"]
    property real confettiSize: 10
    property real rainHeight: screenSize.height
    property bool fadesOut: true
    property real pieceOpacity: 1.0
    property real openingAngle: 0
    property real closingAngle: 2 * Math.PI
    property real radius: screenSize.width / 2
    property int repetitions: 0
    property real repetitionInterval: 1.0
    // How long a piece lives, in milliseconds: out to the radius, then down through the rain
    // height.
    property int lifeSpan: 3600
    readonly property bool bursting: burstLoader.active

    signal burstFinished()

    width: screenSize.width
    height: screenSize.height

    onCounterChanged: {
        burstLoader.active = true
        burstLoader.item.fire()
        unloadTimer.restart()
    }
    Component.onCompleted: counter += 1

    Timer {
        id: unloadTimer
        // One burst plus its repetitions, then the longest life a piece can have.
        interval: root.repetitions * root.repetitionInterval * 1000 + root.lifeSpan * 1.25 + 200
        onTriggered: {
            burstLoader.active = false
            root.burstFinished()
        }
    }

    Loader {
        id: burstLoader
        anchors.fill: parent
        active: false
        sourceComponent: ConfettiBurst {
            num: root.num
            colors: root.colors
            confettiSize: root.confettiSize
            rainHeight: root.rainHeight
            fadesOut: root.fadesOut
            pieceOpacity: root.pieceOpacity
            openingAngle: root.openingAngle
            closingAngle: root.closingAngle
            radius: root.radius
            repetitions: root.repetitions
            repetitionInterval: root.repetitionInterval
            lifeSpan: root.lifeSpan
        }
    }
}
