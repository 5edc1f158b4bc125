import QtQuick
import QtQuick.Layouts
import Brannox

// Lap/Reset on the left, Start/Stop on the right, as outlined circles.
RowLayout {
    id: row

    property StopwatchWidget widget
    property color widgetColor: "steelblue"
    // Whether the view lists laps: then the left button marks laps while running or at zero.
    property bool listsLaps: false
    property real diameter: 45
    property real labelSize: 11

    readonly property bool running: widget ? widget.isTimerRunning : false
    readonly property bool zero: widget ? widget.isZero : true
    readonly property bool lapMode: listsLaps && widget !== null && widget.marksLaps

    spacing: 0

    Behavior on diameter {
        NumberAnimation { duration: 400; easing.type: Easing.Linear }
    }
    Behavior on labelSize {
        NumberAnimation { duration: 400; easing.type: Easing.Linear }
    }

    RoundedButtonStyle {
        objectName: "leftButton"
        Layout.preferredWidth: row.diameter
        Layout.preferredHeight: row.diameter
        Layout.alignment: Qt.AlignVCenter
        stroked: true
        text: row.lapMode ? qsTr("Lap") : qsTr("Reset")
        font.pixelSize: row.labelSize
        enabled: !row.zero
        backgroundColor: Qt.rgba(0.557, 0.557, 0.576, 0.8)
        textColor: Qt.rgba(1, 1, 1, row.zero ? 0.5 : 1)
        alternateColor: Qt.rgba(0, 0, 0, row.zero ? 0.5 : 1)
        onClicked: row.widget.pressLeftButton(row.listsLaps)
    }

    Item { Layout.fillWidth: true }

    RoundedButtonStyle {
        objectName: "rightButton"
        Layout.preferredWidth: row.diameter
        Layout.preferredHeight: row.diameter
        Layout.alignment: Qt.AlignVCenter
        stroked: true
        text: row.running ? qsTr("Stop") : qsTr("Start")
        font.pixelSize: row.labelSize
        backgroundColor: row.running ? Qt.rgba(1, 0.231, 0.188, 0.8)
                                     : Qt.rgba(row.widgetColor.r, row.widgetColor.g,
                                               row.widgetColor.b, 0.8)
        textColor: "white"
        alternateColor: "black"
        onClicked: row.running ? row.widget.stop() : row.widget.start()
    }
}
