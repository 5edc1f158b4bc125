import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Brannox

// The timer: the entry of hours, minutes and seconds, the ring of a run and the ended run's
// screen, with the cancel and main buttons below. The run lives in the model (every window
// showing it agrees); the fields and the focus belong to this view's TimerEntry.
WidgetContentView {
    id: view

    property TimerWidget widget

    readonly property color secondaryColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.55)
    readonly property int screen: widget ? widget.state : TimerWidget.State.input
    readonly property bool compact: widget ? widget.isCompactWidth : false
    // Small, medium or large (the extra-large size draws as large).
    readonly property int metricsSize: {
        if (!widget)
            return Brannox.WidgetSizeType.medium;
        const size = widget.sizeType;
        if (size === Brannox.WidgetSizeType.small || size === Brannox.WidgetSizeType.medium
                || size === Brannox.WidgetSizeType.large)
            return size;
        if (size !== Brannox.WidgetSizeType.xLarge) {
            // Only a hand-edited store gives the timer a size it does not offer: draw it as a
            // large one instead of stopping the program.
            console.warn("Not supported:", widget.sizeTypeName);
        }
        return Brannox.WidgetSizeType.large;
    }
    readonly property var metrics: ({
        [Brannox.WidgetSizeType.small]: {
            "rowSpacing": 12, "rowTop": 0, "arrow": 10, "valueWidth": 33, "valueFont": 20,
            "unit": 9, "button": 32, "buttonFont": 15, "screen": 94, "time": 19,
            "label": 11, "labelWidth": 63 },
        [Brannox.WidgetSizeType.medium]: {
            "rowSpacing": 20, "rowTop": 20, "arrow": 12, "valueWidth": 45, "valueFont": 24,
            "unit": 10, "button": 45, "buttonFont": 18, "screen": 125, "time": 26,
            "label": 11, "labelWidth": 90 },
        [Brannox.WidgetSizeType.large]: {
            "rowSpacing": 20, "rowTop": 0, "arrow": 12, "valueWidth": 45, "valueFont": 24,
            "unit": 10, "button": 70, "buttonFont": 28, "screen": 215, "time": 33,
            "label": 14, "labelWidth": 140 }
    })[metricsSize]

    TimerEntry {
        id: timerEntry
        widget: view.widget
        window: view.Window.window
        isKeyWindow: view.WindowFocusEnvironment.status
                     ? view.WindowFocusEnvironment.status.isKeyWindow : view.Window.active
    }

    // A click that no control takes clears the focus.
    BackgroundClickArea {
        objectName: "background"
        anchors.fill: parent
        onClicked: timerEntry.clearFocus()
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16

        ColumnLayout {
            anchors.fill: parent
            spacing: 8

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Row {
                    objectName: "entryRow"
                    visible: view.screen === TimerWidget.State.input
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: view.metrics.rowTop / 2
                    spacing: view.metrics.rowSpacing

                    Repeater {
                        model: [
                            { "field": TimerEntry.Hours, "name": "hours", "unit": "HRS" },
                            { "field": TimerEntry.Minutes, "name": "minutes", "unit": "MIN" },
                            { "field": TimerEntry.Seconds, "name": "seconds", "unit": "SEC" }
                        ]
                        TimerFieldColumn {
                            required property var modelData
                            entry: timerEntry
                            field: modelData.field
                            name: modelData.name
                            unit: modelData.unit
                            value: [timerEntry.hours, timerEntry.minutes, timerEntry.seconds][modelData.field]
                            focused: timerEntry.focusedField === modelData.field
                            metrics: view.metrics
                            widgetColor: view.widgetColor
                            textColor: view.textColor
                            secondaryColor: view.secondaryColor
                        }
                    }
                }
            }

            RowLayout {
                objectName: "buttons"
                Layout.fillWidth: true
                spacing: 0

                readonly property bool enabledNow: !(view.screen === TimerWidget.State.input
                                                     && !timerEntry.hasInput)

                RoundedButtonStyle {
                    objectName: "cancelButton"
                    Layout.preferredWidth: view.metrics.button
                    Layout.preferredHeight: view.metrics.button
                    stroked: true
                    enabled: parent.enabledNow
                    text: Symbols.glyph("xmark")
                    font.family: Symbols.fontFamily
                    font.pixelSize: view.metrics.buttonFont
                    backgroundColor: Qt.rgba(0.557, 0.557, 0.576, 0.8)
                    textColor: Qt.rgba(1, 1, 1, enabled ? 1 : 0.5)
                    alternateColor: Qt.rgba(0, 0, 0, enabled ? 1 : 0.5)
                    onClicked: timerEntry.cancelAction()
                }

                Item { Layout.fillWidth: true }

                RoundedButtonStyle {
                    objectName: "mainButton"
                    // What the button does now, for tests and accessibility.
                    readonly property string symbol: {
                        if (view.screen === TimerWidget.State.ready)
                            return "arrow.clockwise";
                        if (view.screen === TimerWidget.State.timer && view.widget.isTimerRunning)
                            return "pause.fill";
                        return "play.fill";
                    }
                    Layout.preferredWidth: view.metrics.button
                    Layout.preferredHeight: view.metrics.button
                    stroked: true
                    enabled: parent.enabledNow
                    text: Symbols.glyph(symbol)
                    font.family: Symbols.fontFamily
                    font.pixelSize: view.metrics.buttonFont
                    backgroundColor: Qt.rgba(view.widgetColor.r, view.widgetColor.g,
                                             view.widgetColor.b, 0.8)
                    textColor: Qt.rgba(1, 1, 1, enabled ? 1 : 0.5)
                    alternateColor: Qt.rgba(0, 0, 0, enabled ? 1 : 0.5)
                    onClicked: timerEntry.mainAction()
                }
            }
        }

        // Made for a run only: most timers wait at the entry.
        Loader {
            active: view.screen !== TimerWidget.State.input
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: TimerRunScreen {
                objectName: "runScreen"
                widget: view.widget
                ready: view.screen === TimerWidget.State.ready
                metrics: view.metrics
                widgetColor: view.widgetColor
                textColor: view.textColor
                secondaryColor: view.secondaryColor
            }
        }
    }
}
