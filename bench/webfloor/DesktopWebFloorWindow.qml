import QtQuick
import QtWebEngine

// One large widget's window (the benchmark's browser is at its smallest size) showing a page,
// and nothing else.
Window {
    required property url page

    x: 15
    y: 40
    width: 335
    height: 355
    flags: Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
    color: "#2E3440"
    visible: true

    WebEngineView {
        anchors.fill: parent
        anchors.topMargin: 20
        url: page
    }
}
