import QtQuick
import QtQuick.Window
import Brannox

// The weather widget: the place, its temperature, condition and range; medium adds the next
// hours, large the hours and the next days. The model works out every text and changes it only
// when it changes; this file lays out and runs the icons' replay. Plain items, no layouts, and
// icons are still pictures until they play, so a widget with still icons loads no animation
// module.
WidgetContentView {
    id: view

    property WeatherWidget widget

    readonly property bool compactWidth: widget ? widget.isCompactWidth : false
    readonly property bool compactHeight: widget ? widget.isCompactHeight : false
    readonly property color conditionColor: Resources.color("WeatherCondition", isDark)
    readonly property color secondaryColor: Resources.color("Primary60", isDark)
    readonly property var playAnimations: replay.playAnimations


    // Only while the window is shown: a hidden window's icons would play for nobody.
    WeatherIconReplay {
        id: replay
        running: view.Window.visibility !== Window.Hidden
        animateIcons: view.widget ? view.widget.animateIcons : true
        // The condition; the hours at medium; the days too at large.
        slotsInUse: view.compactWidth ? 1 : view.compactHeight ? 7 : 11
    }

    // One icon: 30 points, the animation drawn 5 beyond on every side, outlined as a shadow.
    component IconSlot: Item {
        property int slot
        property string name
        implicitWidth: 30
        implicitHeight: 30
        WeatherIconItem {
            objectName: "weatherIcon" + parent.slot
            x: -5
            y: -5
            width: 40
            height: 40
            name: parent.name
            shadowed: true
            loops: false
            isAnimated: view.playAnimations[parent.slot] === true
        }
    }

    component Label: Text {
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: view.secondaryColor
    }

    Item {
        id: content
        objectName: "content"
        x: 14
        y: view.compactWidth ? 10 : 14
        width: view.width - 28
        height: view.height - 2 * y

        // Name and temperature; beside the condition (medium, large) or above it (small).
        Column {
            id: nameBlock
            objectName: "nameBlock"
            spacing: 0
            Text {
                objectName: "placeText"
                text: view.widget ? view.widget.placeText : ""
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, content.width - (view.compactWidth ? 0 : conditionBlock.width + 8))
                elide: Text.ElideRight
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "temperatureText"
                text: view.widget ? view.widget.temperatureText : ""
                textFormat: Text.PlainText
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: 42
                font.weight: Font.ExtraLight
            }
        }

        Column {
            id: conditionBlock
            objectName: "conditionBlock"
            x: view.compactWidth ? 0 : content.width - width
            y: view.compactWidth ? content.height - height : 0
            spacing: view.compactHeight ? 0 : 4
            IconSlot {
                anchors.right: view.compactWidth ? undefined : parent.right
                slot: 0
                name: view.widget ? view.widget.conditionIcon : ""
            }
            Text {
                objectName: "conditionText"
                anchors.right: view.compactWidth ? undefined : parent.right
                text: view.widget ? view.widget.conditionText : ""
                textFormat: Text.PlainText
                color: view.conditionColor
                font.family: Fonts.system
                font.pixelSize: 14
            }
            Text {
                objectName: "highLowText"
                anchors.right: view.compactWidth ? undefined : parent.right
                text: view.widget ? view.widget.highLowText : ""
                textFormat: Text.PlainText
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: 13
            }
        }

        // Medium: the hours centred below the header. Large: a divider, the hours, a divider,
        // and the days at the bottom.
        Item {
            id: rows
            visible: !view.compactWidth
            // Below the taller side of the header; the name's side reaches 16 points into the
            // rows at medium.
            y: Math.max(conditionBlock.height, nameBlock.height - (view.compactHeight ? 16 : 0))
            width: content.width
            height: content.height - y

            Rectangle {
                objectName: "topDivider"
                visible: !view.compactHeight
                y: 12
                width: parent.width
                height: 1
                color: view.secondaryColor
                opacity: 0.5
            }
            Row {
                id: hourRow
                objectName: "hourRow"
                anchors.horizontalCenter: parent.horizontalCenter
                y: view.compactHeight ? Math.round((parent.height - height + 8) / 2) : 25
                Repeater {
                    model: view.compactWidth || !view.widget ? [] : view.widget.hourEntries
                    Item {
                        required property var modelData
                        required property int index
                        objectName: "hour" + index
                        width: 50
                        height: 62
                        Column {
                            anchors.centerIn: parent
                            Label {
                                objectName: "hourLabel"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.label
                            }
                            IconSlot {
                                anchors.horizontalCenter: parent.horizontalCenter
                                slot: index + 1
                                name: modelData.icon
                            }
                            Label {
                                objectName: "hourTemperature"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.temperature
                            }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "bottomDivider"
                visible: !view.compactHeight
                y: hourRow.y + 62 + 12
                width: parent.width
                height: 1
                color: view.secondaryColor
                opacity: 0.5
            }
            Column {
                objectName: "dayRows"
                visible: !view.compactHeight
                anchors.bottom: parent.bottom
                width: parent.width
                Repeater {
                    model: view.compactHeight || !view.widget ? [] : view.widget.dayEntries
                    Item {
                        required property var modelData
                        required property int index
                        objectName: "day" + index
                        width: parent.width
                        height: 30
                        Label {
                            objectName: "weekday"
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.weekday
                        }
                        IconSlot {
                            anchors.verticalCenter: parent.verticalCenter
                            x: parent.width - 45 * 3 - width
                            slot: index + 7
                            name: modelData.icon
                        }
                        Label {
                            objectName: "dayHigh"
                            anchors.verticalCenter: parent.verticalCenter
                            x: parent.width - 45 - width
                            text: modelData.high
                        }
                        Label {
                            objectName: "dayLow"
                            anchors.verticalCenter: parent.verticalCenter
                            x: parent.width - width
                            text: modelData.low
                        }
                    }
                }
            }
        }
    }
}
