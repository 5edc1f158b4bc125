import QtQuick
import Brannox

// The countdown (or count-up): the label, the date, and one ring per unit - days, hours,
// minutes, seconds - laid out by size. The count and its end live in the model; this view only
// shows what it says, and each ring repaints only when its own number moves.
Item {
    id: view

    property CountdownWidget widget
    property color widgetColor: Resources.color("AccentColor", ViewExtensions.isDark(palette.window))

    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    readonly property color textColor: Resources.color("Text", isDark)
    readonly property string size: widget ? widget.sizeType : "medium"
    readonly property bool drawsGauges: size === "small" || size === "medium" || size === "large"
    readonly property var metrics: ({
        "small": { "label": 15, "date": 10, "gradient": 53,
                   "days": [58, 22], "hours": [50, 19], "bigLine": 3, "bigUnit": 6,
                   "minutes": [40, 15], "seconds": [33, 12], "smallLine": 2, "smallUnit": 5 },
        "medium": { "label": 22, "date": 11, "gradient": 62,
                    "days": [90, 34], "hours": [75, 28], "bigLine": 3, "bigUnit": 9,
                    "minutes": [60, 22], "seconds": [50, 19], "smallLine": 2.5, "smallUnit": 7 },
        "large": { "label": 26, "date": 13, "gradient": 82,
                   "days": [130, 49], "hours": [110, 42], "bigLine": 3, "bigUnit": 13,
                   "minutes": [90, 34], "seconds": [75, 28], "smallLine": 3, "smallUnit": 12 }
    })[drawsGauges ? size : "large"]
    readonly property bool leading: size === "small" || size === "medium"

    // Behind everything, at the top edge: a shade that keeps the texts readable on a picture.
    Rectangle {
        id: photoGradient
        objectName: "photoGradient"
        visible: view.widget !== null && view.widget.hasPhotoBackground
        width: parent.width
        height: view.metrics.gradient
        readonly property color shade: Resources.color("TextReversed", view.isDark)
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(photoGradient.shade.r, photoGradient.shade.g, photoGradient.shade.b,
                               0.6)
            }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Column {
        id: content
        x: 15
        y: 10
        width: parent.width - 30
        height: parent.height - 18
        spacing: view.widget && view.widget.isCompactWidth ? 2 : 4

        Text {
            id: label
            objectName: "label"
            width: view.leading ? Math.min(implicitWidth, parent.width) : parent.width
            horizontalAlignment: view.leading ? Text.AlignLeft : Text.AlignHCenter
            text: view.widget ? WidgetLabel.shown(view.widget.label) : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Fonts.system
            font.pixelSize: view.metrics.label
            font.bold: true
            color: view.textColor
        }
        Text {
            id: dateLine
            objectName: "date"
            width: parent.width
            horizontalAlignment: view.leading ? Text.AlignLeft : Text.AlignHCenter
            text: view.widget ? view.widget.dateText : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Fonts.system
            font.pixelSize: view.metrics.date
            color: view.textColor
        }
        Item {
            id: gaugeArea
            width: parent.width
            height: parent.height - label.height - dateLine.height - 2 * parent.spacing

            Loader {
                anchors.centerIn: parent
                active: view.drawsGauges
                sourceComponent: view.size === "small" ? smallGauges
                                 : view.size === "medium" ? mediumGauges : largeGauges
            }
        }
    }

    // Two staggered rows: days and hours on their bottoms, minutes and seconds on their tops,
    // 40 in from the leading edge.
    Component {
        id: smallGauges
        Item {
            width: gaugeArea.width
            implicitHeight: firstRow.height + secondRow.height
            Row {
                id: firstRow
                spacing: 7
                CountdownGauge {
                    unit: "days"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.bottom: parent.bottom
                }
                CountdownGauge {
                    unit: "hours"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.bottom: parent.bottom
                }
            }
            Row {
                id: secondRow
                x: 40
                y: firstRow.height
                spacing: 7
                CountdownGauge {
                    unit: "minutes"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.top: parent.top
                }
                CountdownGauge {
                    unit: "seconds"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.top: parent.top
                }
            }
        }
    }
    Component {
        id: mediumGauges
        Row {
            spacing: 8
            CountdownGauge {
                unit: "days"
                widget: view.widget
                metrics: view.metrics
                ringColor: view.widgetColor
                anchors.bottom: parent.bottom
            }
            CountdownGauge {
                unit: "hours"
                widget: view.widget
                metrics: view.metrics
                ringColor: view.widgetColor
                anchors.bottom: parent.bottom
            }
            CountdownGauge {
                unit: "minutes"
                widget: view.widget
                metrics: view.metrics
                ringColor: view.widgetColor
                anchors.bottom: parent.bottom
            }
            CountdownGauge {
                unit: "seconds"
                widget: view.widget
                metrics: view.metrics
                ringColor: view.widgetColor
                anchors.bottom: parent.bottom
            }
        }
    }
    Component {
        id: largeGauges
        Column {
            spacing: 16
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                CountdownGauge {
                    unit: "days"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.bottom: parent.bottom
                }
                CountdownGauge {
                    unit: "hours"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.bottom: parent.bottom
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                CountdownGauge {
                    unit: "minutes"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.top: parent.top
                }
                CountdownGauge {
                    unit: "seconds"
                    widget: view.widget
                    metrics: view.metrics
                    ringColor: view.widgetColor
                    anchors.top: parent.top
                }
            }
        }
    }
}
