import QtQuick
import QtQuick.Window
import Brannox

// Processor, memory and start-volume use as three rings with their figures and, at the large
// size, the user's programs. Everything comes from the shared sampler, which samples while a
// view is on screen; the view changes only when a figure does.
WidgetContentView {
    id: view

    property StatsWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    // The large size is the only tall one: it lists the programs.
    readonly property bool tall: widget ? widget.rows > 1 : false
    readonly property real lineWidth: compact ? 5 : 10
    readonly property alias figures: figures

    StatsFigures {
        id: figures
        active: view.visible && view.Window.window !== null
                && view.Window.visibility !== Window.Hidden
        showsPrograms: view.tall
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 8

        Item {
            id: gaugeBlock
            width: parent.width
            height: view.compact ? rings.height + 4 + figureColumn.height
                                 : Math.max(rings.height, figureColumn.height)

            // The rings move with each sample, without animating in between: a second's
            // animation after every 1.5 s sample would keep the widget drawing most of the time.
            Item {
                id: rings
                objectName: "rings"
                x: 16
                y: view.compact ? 0 : (gaugeBlock.height - height) / 2
                width: view.compact ? 50 : 100
                height: width

                GaugeView {
                    objectName: "cpuRing"
                    anchors.fill: parent
                    value: figures.cpu / 100
                    lineWidth: view.lineWidth
                    foregroundColor: view.widgetColor
                    backgroundColor: Resources.color("GaugeBackground", view.isDark)
                    animationDuration: 0
                }
                GaugeView {
                    objectName: "ramRing"
                    anchors.fill: parent
                    anchors.margins: 1.5 * view.lineWidth
                    value: figures.ram / 100
                    lineWidth: view.lineWidth
                    foregroundColor: view.widgetColor
                    backgroundColor: Resources.color("GaugeBackground", view.isDark)
                    animationDuration: 0
                }
                GaugeView {
                    objectName: "hdRing"
                    anchors.fill: parent
                    anchors.margins: 3 * view.lineWidth
                    value: figures.hd / 100
                    lineWidth: view.lineWidth
                    foregroundColor: view.widgetColor
                    backgroundColor: Resources.color("GaugeBackground", view.isDark)
                    animationDuration: 0
                }
            }

            Column {
                id: figureColumn
                x: view.compact ? 16 : rings.x + rings.width + 8
                y: view.compact ? rings.height + 4 : (gaugeBlock.height - height) / 2
                width: view.compact ? gaugeBlock.width - 32 : gaugeBlock.width - x - 16
                spacing: view.compact ? 0 : 8

                Repeater {
                    model: [
                        { "key": "cpu", "title": "CPU" },
                        { "key": "ram", "title": "RAM" },
                        { "key": "hd", "title": "HD" }
                    ]

                    Row {
                        id: figureRow
                        required property var modelData
                        readonly property string description:
                            modelData.key === "ram" ? figures.ramLabel
                            : modelData.key === "hd" ? figures.hdLabel : ""
                        width: figureColumn.width
                        height: percent.height

                        Row {
                            width: view.compact ? 50 : 70
                            Text {
                                id: percent
                                objectName: figureRow.modelData.key + "Percent"
                                width: parent.width - sign.width
                                horizontalAlignment: Text.AlignRight
                                text: String(figures[figureRow.modelData.key])
                                font.family: Fonts.system
                                font.weight: Font.DemiBold
                                font.pixelSize: view.compact ? 18 : 26
                                color: view.widgetColor
                            }
                            Text {
                                id: sign
                                text: "%"
                                font: percent.font
                                color: view.widgetColor
                            }
                        }
                        Item {
                            width: view.compact ? 20 : 0
                            height: 1
                        }
                        Item {
                            // The flexible space pushes the name to the trailing edge.
                            width: view.compact ? 0 : Math.max(0, figureRow.width - 70
                                                                   - (detail.visible ? detail.width : 0)
                                                                   - name.width - 8)
                            height: 1
                        }
                        Text {
                            id: detail
                            objectName: figureRow.modelData.key + "Description"
                            visible: !view.compact && text.length > 0
                            // Its own width, never bound to it: a text's layout announces its
                            // implicit width again when its width is set.
                            rightPadding: 4
                            // On the percentage's baseline.
                            y: percent.baselineOffset - baselineOffset
                            text: figureRow.description
                            font.family: Fonts.system
                            font.pixelSize: 9
                            color: Resources.color("StatsSecondaryText", view.isDark)
                        }
                        Text {
                            id: name
                            objectName: figureRow.modelData.key + "Name"
                            y: percent.baselineOffset - baselineOffset
                            text: figureRow.modelData.title
                            font.family: Fonts.system
                            font.bold: true
                            font.pixelSize: view.compact ? 14 : 18
                            color: Resources.color("StatsText", view.isDark)
                        }
                    }
                }
            }
        }

        // The list brings the scroll bar's module: loaded by URL, only at the large size.
        Loader {
            objectName: "appList"
            active: view.tall
            width: parent.width
            height: parent.height - gaugeBlock.height - content.spacing
            source: view.tall ? Qt.resolvedUrl("StatsAppList.qml") : ""
            onLoaded: item.model = figures.apps
        }
    }
}
