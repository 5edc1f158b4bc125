import QtQuick
import Brannox

// Lap/Reset on the left, Start/Stop on the right, as outlined circles. Plain items: every
// stopwatch window loads this at start, and button templates cost more than they give here.
Item {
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

    implicitHeight: diameter

    Behavior on diameter {
        NumberAnimation { duration: 400; easing.type: Easing.Linear }
    }
    Behavior on labelSize {
        NumberAnimation { duration: 400; easing.type: Easing.Linear }
    }

    RoundButton {
        objectName: "leftButton"
        text: row.lapMode ? qsTr("Lap") : qsTr("Reset")
        enabled: !row.zero
        backgroundColor: Qt.rgba(0.557, 0.557, 0.576, 0.8)
        textColor: Qt.rgba(1, 1, 1, row.zero ? 0.5 : 1)
        alternateColor: Qt.rgba(0, 0, 0, row.zero ? 0.5 : 1)
        onClicked: row.widget.pressLeftButton(row.listsLaps)
    }

    RoundButton {
        objectName: "rightButton"
        x: row.width - width
        text: row.running ? qsTr("Stop") : qsTr("Start")
        backgroundColor: row.running ? Qt.rgba(1, 0.231, 0.188, 0.8)
                                     : Qt.rgba(row.widgetColor.r, row.widgetColor.g,
                                               row.widgetColor.b, 0.8)
        textColor: "white"
        alternateColor: "black"
        onClicked: row.running ? row.widget.stop() : row.widget.start()
    }

    // A filled circle inside a thin ring, with a label that stays readable on the fill; pressed,
    // it shrinks at once.
    component RoundButton: Item {
        id: button

        property string text
        property color backgroundColor
        property color textColor
        property color alternateColor
        readonly property bool pressed: area.containsPress

        signal clicked()

        width: row.diameter
        height: row.diameter
        y: (row.height - height) / 2
        scale: pressed ? 0.9 : 1

        // Ring: a 1-point line on a circle inset by 1 point.
        Rectangle {
            x: 0.5
            y: 0.5
            width: parent.width - 1
            height: parent.height - 1
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: button.backgroundColor
        }
        Rectangle {
            x: 2
            y: 2
            width: parent.width - 4
            height: parent.height - 4
            radius: width / 2
            color: button.backgroundColor
        }
        Text {
            anchors.fill: parent
            text: button.text
            font.family: Fonts.system
            font.pixelSize: row.labelSize
            color: ViewExtensions.checkingInterference(button.textColor, button.backgroundColor,
                                                       button.alternateColor)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
        // The disabled veil over disc and label, made only while it shows: the software scene
        // graph keeps an image of a rounded rectangle's corners even while it is hidden.
        Loader {
            active: !button.enabled
            sourceComponent: Rectangle {
                width: button.width
                height: button.height
                radius: width / 2
                color: palette.windowText
                opacity: 0.5
            }
        }

        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }
}
