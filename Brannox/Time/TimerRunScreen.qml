import QtQuick
import Brannox

// The timer's screen while a run is going or paused (the ring, the bell symbol and the run's
// length, the remaining time, the label) and once it has ended (the ringing bell instead of the
// ring and the symbol).
Item {
    id: screen

    property TimerWidget widget
    property bool ready: false
    property var metrics
    property color widgetColor
    property color textColor
    property color secondaryColor

    width: metrics.screen
    height: metrics.screen

    // The ring moves with the text, no animation in between, and only by whole pixels of its
    // arc: a second that would move its end by less (a run of over a few minutes) repaints
    // nothing but the digits.
    Gauge {
        id: ring
        objectName: "ring"
        readonly property int arcPixels: Math.max(1, Math.round(Math.PI * (width - lineWidth)
                                                                * Math.max(1, Screen.devicePixelRatio)))
        visible: !screen.ready
        anchors.fill: parent
        reverse: true
        rotationAngle: Math.PI / 4
        animationDuration: 0
        lineWidth: 5
        ringColor: screen.widgetColor
        backgroundColor: "transparent"
        value: screen.widget ? Math.round(screen.widget.progress * arcPixels) / arcPixels : 0
    }

    Column {
        anchors.centerIn: parent
        spacing: 6

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: screen.ready ? 2 : 3

            SymbolImage {
                visible: !screen.ready
                anchors.verticalCenter: parent.verticalCenter
                name: "bell.fill"
                size: 13
                color: screen.secondaryColor
            }
            // The ringing bell is loaded only on this screen, and the animation module with it.
            Loader {
                objectName: "bell"
                active: screen.ready
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                width: active ? 16 : 0
                height: 16
                source: "TimerRingingBell.qml"
                onLoaded: item.tint = Qt.binding(() => screen.secondaryColor)
            }
            Text {
                objectName: screen.ready ? "readyTotal" : "runningTotal"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.widget ? screen.widget.totalText : ""
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 14
                color: screen.secondaryColor
            }
        }

        StopwatchTimeText {
            objectName: "remainingTime"
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.widget ? screen.widget.timeText : ""
            pixelSize: screen.metrics.time
            color: screen.textColor
        }

        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            width: screen.metrics.labelWidth
            text: screen.widget ? WidgetLabel.shown(screen.widget.label) : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Fonts.system
            font.pixelSize: screen.metrics.label
            color: screen.textColor
        }
    }
}
