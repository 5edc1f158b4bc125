import QtQuick
import Brannox

// The stopwatch: the running time, Start/Stop and Lap/Reset, and on large widgets the laps.
// All state and the ticking live in the model, so every window showing it agrees; this file
// only lays out.
WidgetContentView {
    id: view

    property StopwatchWidget widget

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
        console.warn("Not supported:", widget.sizeTypeName);
        return { "time": 60, "label": 15, "diameter": 70, "space": 30 };
    }

    // Plain items and anchors, no layouts: every stopwatch window loads this at start.
    Item {
        objectName: "displayArea"
        anchors.fill: parent
        anchors.margins: 16
        anchors.bottomMargin: 16 + buttons.height + view.metrics.space

        // Centred in the space the laps leave, on whole pixels; wider than the space (small),
        // it starts at its left edge.
        StopwatchTimeText {
            objectName: "timeText"
            x: Math.max(0, Math.round((parent.width - width) / 2))
            y: Math.round((parent.height - laps.height - height) / 2)
            text: view.widget ? view.widget.timeText : ""
            pixelSize: view.metrics.time
            color: view.textColor
        }
        // The laps and what they bring along (a scroll bar) load with the first large view.
        Loader {
            id: laps
            anchors.bottom: parent.bottom
            width: parent.width
            height: active ? 90 : 0
            active: !view.compact
            source: "StopwatchLapList.qml"
            onLoaded: {
                item.widget = Qt.binding(() => view.widget);
                item.textColor = Qt.binding(() => view.textColor);
            }
        }
    }

    StopwatchButtons {
        id: buttons
        objectName: "buttons"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: implicitHeight
        widget: view.widget
        widgetColor: view.widgetColor
        listsLaps: !view.compact
        diameter: view.metrics.diameter
        labelSize: view.metrics.label
    }
}
