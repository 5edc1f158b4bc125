import QtQuick
import QtQuick.Window
import Brannox

// The stopwatch at every size it offers, side by side on a desktop-like background, each in
// the frame a widget window hosts.
Window {
    id: window

    property var widgets: []
    property string titleText: "widget-host: stopwatch"

    title: titleText
    color: "#3B4252"
    width: row.implicitWidth + 40
    height: row.implicitHeight + 40
    visible: true

    Row {
        id: row
        x: 20
        y: 20
        spacing: 20
        Repeater {
            model: window.widgets
            WidgetFrame {
                required property StopwatchWidget modelData
                objectName: "frame-" + modelData.sizeType
                widget: modelData
                clip: true
            }
        }
    }
}
