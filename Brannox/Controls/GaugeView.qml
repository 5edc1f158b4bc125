import QtQuick
import Brannox

// The ring gauge as the widget views use it: the ring starts at twelve o'clock and grows
// clockwise, and a change of value runs for `animationDuration` seconds (one by default).
Item {
    id: view

    property real value: 0
    property real lineWidth: 15
    property color foregroundColor: "green"
    property color backgroundColor: "transparent"
    property real animationDuration: 1.0

    implicitWidth: 100
    implicitHeight: 100

    Gauge {
        objectName: "gauge"
        anchors.fill: parent
        reverse: true
        rotationAngle: Math.PI / 4
        animationDuration: view.animationDuration
        ringColor: view.foregroundColor
        backgroundColor: view.backgroundColor
        lineWidth: view.lineWidth
        value: view.value
    }
}
