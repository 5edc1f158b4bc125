import QtQuick
import Brannox

// What became of something the user asked for that failed, told for a few seconds at the
// bottom of its parent, over a widget's content. `show(message)` tells it anew.
Rectangle {
    id: notice

    readonly property alias text: label.text
    property int duration: 4000

    function show(message) {
        label.text = message
        hideTimer.restart()
    }

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 8
    width: Math.min(parent.width - 16, label.implicitWidth + 20)
    height: label.implicitHeight + 10
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.75)
    visible: label.text !== ""

    Timer {
        id: hideTimer
        interval: notice.duration
        onTriggered: label.text = ""
    }

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 12
        color: "white"
    }
}
