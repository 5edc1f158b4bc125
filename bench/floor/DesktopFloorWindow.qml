import QtQuick

// One small widget's window at its grid cell: an opaque rounded card and a line of text, the
// running seconds when given them.
Window {
    required property int index
    property QtObject seconds

    x: 15 + Math.floor(index / 5) * 180
    y: 40 + (index % 5) * 180
    width: 155
    height: 175
    flags: Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
    color: "#2E3440"
    visible: true

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 20
        radius: 20
        color: "#3B4252"

        Text {
            anchors.centerIn: parent
            text: seconds ? seconds.text : "00:00.00"
            color: "white"
            font.pixelSize: 28
        }
    }
}
