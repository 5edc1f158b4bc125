import QtQuick
import Brannox

// One unit of the countdown ("days", "hours", "minutes" or "seconds"): its ring on a
// translucent disc, the number in the middle and the unit's name under it, sized from the
// view's metrics.
Item {
    id: gauge

    property CountdownWidget widget
    property string unit: "days"
    property var metrics
    property color ringColor

    readonly property bool isBig: unit === "days" || unit === "hours"
    readonly property string number: widget ? widget[unit + "Text"] : "0"
    readonly property real fraction: widget ? widget[unit + "Fraction"] : 0
    readonly property string unitName: ({ "days": "days", "hours": "hrs", "minutes": "min",
                                          "seconds": "sec" })[unit]
    readonly property real side: metrics[unit][0]
    readonly property real numberSize: metrics[unit][1]
    readonly property real lineWidth: isBig ? metrics.bigLine : metrics.smallLine
    readonly property real unitSize: isBig ? metrics.bigUnit : metrics.smallUnit
    readonly property color textColor: Resources.color("Text", ViewExtensions.isDark(palette.window))

    objectName: unit
    width: side
    height: side

    VisualEffectView {
        anchors.fill: parent
        radius: width / 2
        material: VisualEffectView.Menu
    }
    // No value animation: the ring moves with its number, once a second at most, and a second's
    // animation after every tick would keep the widget drawing all the time.
    Gauge {
        objectName: "ring"
        anchors.fill: parent
        reverse: true
        rotationAngle: Math.PI / 4
        animationDuration: 0
        value: gauge.fraction
        lineWidth: gauge.lineWidth
        ringColor: gauge.ringColor
        backgroundColor: Qt.rgba(gauge.textColor.r, gauge.textColor.g, gauge.textColor.b, 0.25)
    }
    Column {
        anchors.centerIn: parent
        Text {
            objectName: "number"
            anchors.horizontalCenter: parent.horizontalCenter
            text: gauge.number
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: gauge.numberSize
            font.weight: Font.Thin
            color: gauge.textColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: gauge.unitName
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: gauge.unitSize
            color: gauge.textColor
        }
    }
}
