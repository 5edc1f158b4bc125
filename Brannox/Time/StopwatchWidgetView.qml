import QtQuick
import QtQuick.Layouts
import Brannox

// The stopwatch: the running time, Start/Stop and Lap/Reset, and on large widgets the laps.
// All state and the ticking live in the model, so every window showing it agrees; this file
// only lays out.
Item {
    id: view

    property StopwatchWidget widget
    property color widgetColor: Resources.color("AccentColor", ViewExtensions.isDark(palette.window))

    // Without a widget, laid out as a medium one.
    readonly property bool compact: widget ? widget.isCompactHeight : true
    // Font, button label and button sizes, and the space above the buttons, by size type.
    readonly property var metrics: {
        if (!widget || (widget.isCompactHeight && !widget.isCompactWidth))
            return { "time": 55, "label": 11, "diameter": 45, "space": 0 };
        if (widget.isCompactWidth)
            return { "time": 30, "label": 8, "diameter": 32, "space": 0 };
        // Large and the tall size: two columns.
        if (widget.columns === 2)
            return { "time": 60, "label": 15, "diameter": 70, "space": 30 };
        // Only a hand-edited store gives the stopwatch a size it does not offer: draw it as a
        // large one instead of stopping the program.
        console.warn("Not supported:", widget.sizeType);
        return { "time": 60, "label": 15, "diameter": 70, "space": 30 };
    }
    readonly property color textColor: Resources.color("Text", ViewExtensions.isDark(palette.window))

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        Item {
            objectName: "displayArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Item { Layout.fillHeight: true }
                StopwatchTimeText {
                    objectName: "timeText"
                    Layout.alignment: Qt.AlignHCenter
                    text: view.widget ? view.widget.timeText : ""
                    pixelSize: view.metrics.time
                    color: view.textColor
                }
                Item { Layout.fillHeight: true }
                Loader {
                    Layout.fillWidth: true
                    Layout.preferredHeight: active ? 90 : 0
                    active: !view.compact
                    sourceComponent: StopwatchLapList {
                        objectName: "lapList"
                        widget: view.widget
                        textColor: view.textColor
                    }
                }
            }
        }

        StopwatchButtons {
            objectName: "buttons"
            Layout.fillWidth: true
            Layout.topMargin: view.metrics.space
            widget: view.widget
            widgetColor: view.widgetColor
            listsLaps: !view.compact
            diameter: view.metrics.diameter
            labelSize: view.metrics.label
        }
    }
}
