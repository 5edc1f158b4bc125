import QtQuick
import QtQuick.Particles
import QtQuick.Shapes
import Brannox

// The particle system of one confetti burst: pieces fly out from the centre within the opening
// and closing angles to about `radius`, then rain down through `rainHeight`, spinning and
// flipping, and fade out at the end of their life.
Item {
    id: root

    property int num: 100
    property list<color> colors
    property real confettiSize: 10
    property real rainHeight: height
    property bool fadesOut: true
    property real pieceOpacity: 1
    property real openingAngle: 0
    property real closingAngle: 2 * Math.PI
    property real radius: width / 2
    property int repetitions: 0
    property real repetitionInterval: 1
    property int lifeSpan: 3600
    property int fired: 0

    // Fires the first burst; repetitions follow at the repetition interval.
    function fire() {
        fired = 0
        burstOnce()
    }
    function burstOnce() {
        emitter.burst(num)
        fired += 1
        if (fired <= repetitions)
            repeatTimer.start()
    }

    Timer {
        id: repeatTimer
        interval: root.repetitionInterval * 1000
        onTriggered: root.burstOnce()
    }

    ParticleSystem { id: system }

    Emitter {
        id: emitter
        system: system
        x: root.width / 2
        y: root.height / 2
        enabled: false
        lifeSpan: root.lifeSpan
        lifeSpanVariation: root.lifeSpan / 4
        // Particle angles run clockwise from the right; the burst's from the right too, in
        // radians, so the midpoint and half-width carry over.
        velocity: AngleDirection {
            angle: (root.openingAngle + root.closingAngle) / 2 * 180 / Math.PI
            angleVariation: Math.abs(root.closingAngle - root.openingAngle) / 2 * 180 / Math.PI
            // With the friction below a piece travels about speed / factor before it falls.
            magnitude: root.radius * friction.factor * 0.6
            magnitudeVariation: root.radius * friction.factor * 0.4
        }
    }

    Friction {
        id: friction
        system: system
        factor: 3
    }

    // Falling pieces reach gravity / factor, so the rain height takes about half the life.
    Gravity {
        system: system
        angle: 90
        magnitude: root.rainHeight / (root.lifeSpan / 2000) * friction.factor
    }

    ItemParticle {
        objectName: "confettiPieces"
        system: system
        fade: root.fadesOut
        delegate: ConfettiPiece {
            size: root.confettiSize
            color: root.colors.length > 0
                   ? root.colors[Math.floor(Math.random() * root.colors.length)] : "white"
            opacity: root.pieceOpacity
        }
    }
}
