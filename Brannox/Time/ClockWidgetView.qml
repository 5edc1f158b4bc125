import QtQuick
import Brannox

// The clock: the time in large type, and below it the date, the place's name and the weather
// icon, each switchable. The model works out the texts and turns them once a minute; this file
// only lays out. Plain items, no layouts: every clock window loads this at start, and the
// animation module comes in only with a weather icon.
WidgetContentView {
    id: view

    property ClockWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property bool showDate: widget ? widget.showDate : true
    readonly property bool showLocation: widget ? widget.showLocation : true
    readonly property bool showWeather: widget ? widget.showWeather : false
    readonly property string weatherIcon: widget ? widget.weatherIcon : ""


    Column {
        objectName: "content"
        x: 10 + (view.compact ? 8 : 16)
        y: 15 + 2
        width: view.width - x
        spacing: 0

        Row {
            objectName: "timeBlock"
            spacing: view.compact ? 2 : 8
            bottomPadding: view.compact ? 22 : 0

            Text {
                objectName: "timeText"
                text: view.widget ? view.widget.timeText : ""
                textFormat: Text.PlainText
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: view.compact ? 39 : 70
                // Shrinks down to half its size rather than leave the widget.
                width: Math.min(implicitWidth, view.width - 10 - parent.parent.x
                                - (meridiem.visible ? meridiem.width + parent.spacing : 0))
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(font.pixelSize / 2)
            }
            Text {
                id: meridiem
                objectName: "meridiemText"
                visible: view.widget ? !view.widget.show24Time : false
                topPadding: view.compact ? 7 : 11
                text: view.widget ? view.widget.meridiemText : ""
                textFormat: Text.PlainText
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: view.compact ? 17 : 30
            }
        }

        // Small: the date above the place. Medium: one line, "date, place".
        Grid {
            objectName: "infoBlock"
            columns: view.compact ? 1 : 3
            rowSpacing: 4
            columnSpacing: 0
            verticalItemAlignment: Grid.AlignVCenter

            Text {
                objectName: "dateText"
                visible: view.showDate
                text: view.widget ? view.widget.dateText : ""
                textFormat: Text.PlainText
                color: view.textColor
                font.family: Fonts.system
                font.pixelSize: 17
                font.weight: Font.Light
            }
            Text {
                objectName: "separatorText"
                visible: view.showLocation && view.showDate && !view.compact
                text: ", "
                textFormat: Text.PlainText
                color: view.textColor
                font.family: Fonts.system
                font.pixelSize: 17
                font.weight: Font.Light
            }
            Row {
                spacing: 6
                Text {
                    objectName: "locationText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.showLocation
                    text: view.widget ? view.widget.displayedLocationName : ""
                    textFormat: Text.PlainText
                    color: view.textColor
                    font.family: Fonts.system
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                // A 24-point frame; the animation overhangs it by 5 on every side.
                Item {
                    objectName: "weatherIconFrame"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.showWeather && view.weatherIcon !== ""
                    width: visible ? 24 + 6 : 0
                    height: 24
                    Loader {
                        objectName: "weatherIcon"
                        x: 6 - 5
                        y: -5
                        width: 34
                        height: 34
                        active: parent.visible
                        source: "qrc:/qt/qml/Brannox/Weather/WeatherIconView.qml"
                        onLoaded: {
                            item.name = Qt.binding(() => view.weatherIcon)
                            item.shadowed = true
                        }
                    }
                }
            }
        }
    }
}
