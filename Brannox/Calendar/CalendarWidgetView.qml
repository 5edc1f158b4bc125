import QtQuick
import QtQuick.Window
import Brannox

// The calendar widget: the month grid at the small size, else the coming events by day, each
// row tinted by the widget colour or its calendar's. The list fetches while the window shows.
WidgetContentView {
    id: view

    property CalendarWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property bool tintAll: widget ? widget.tintAllEvents : true

    CalendarEventList {
        id: list
        widget: view.widget
        shown: view.widget !== null && view.Window.visibility !== Window.Hidden
    }

    // Only the shown one of the two is made: each costs its items in every widget.
    Loader {
        x: 10
        y: 10
        width: view.width - 20
        active: view.compact
        sourceComponent: CalendarMonthGrid {
            objectName: "monthGrid"
            today: list.today
            widgetColor: view.widgetColor
            textColor: view.textColor
        }
    }

    Loader {
        x: 16
        y: 16
        width: view.width - 32
        height: view.height - 16
        active: !view.compact
        sourceComponent: eventList
    }

    Component {
        id: eventList

        ListView {
            id: events
            objectName: "eventList"
            spacing: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Rows are made as they scroll in: rows kept ready off screen cost every widget.
            cacheBuffer: 0
            model: list.entries

            delegate: Item {
                id: entry
                required property var modelData
                // A day heading has no calendar.
                property color tint: view.tintAll || modelData.isHeading ? view.widgetColor
                                                                         : modelData.calendarColor
                width: events.width
                height: modelData.isHeading ? heading.implicitHeight + 12 : row.height
                // The lowest quarter of the list fades out.
                opacity: {
                    const fade = events.height / 4;
                    const bottom = events.height - (y - events.contentY);
                    return Math.max(0, Math.min(1, bottom / fade));
                }
                Behavior on tint {
                    ColorAnimation { duration: 1000 }
                }

                Text {
                    id: heading
                    objectName: "dayHeading"
                    visible: entry.modelData.isHeading
                    y: 6
                    width: parent.width
                    text: entry.modelData.isHeading ? entry.modelData.heading : ""
                    color: palette.windowText
                    font.family: Fonts.system
                    font.pixelSize: 10
                    font.bold: true
                    elide: Text.ElideRight
                }

                Rectangle {
                    id: row
                    objectName: "eventRow"
                    visible: !entry.modelData.isHeading
                    width: parent.width
                    height: Math.max(title.implicitHeight, times.implicitHeight) + 16
                    radius: 3
                    color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.1)
                    Rectangle {
                        width: 3
                        height: parent.height
                        color: entry.tint
                    }
                    Text {
                        id: title
                        objectName: "eventTitle"
                        x: 11
                        y: 8
                        width: parent.width - x - times.width - 16
                        text: entry.modelData.isHeading ? "" : entry.modelData.title
                        textFormat: Text.PlainText
                        color: entry.tint
                        font.family: Fonts.system
                        font.pixelSize: 11
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Column {
                        id: times
                        objectName: "eventTimes"
                        x: parent.width - width - 8
                        y: 8
                        Repeater {
                            model: entry.modelData.isHeading
                                   ? [] : [entry.modelData.firstLine, entry.modelData.secondLine]
                                         .filter(line => line !== "")
                            Text {
                                required property string modelData
                                anchors.right: parent.right
                                text: modelData
                                color: entry.tint
                                font.family: Fonts.system
                                font.pixelSize: 9
                            }
                        }
                    }
                }
            }
        }
    }

    CalendarAccessOverlay {
        anchors.fill: parent
        widget: view.widget
        manager: view.widget ? view.widget.eventManager : null
        tintColor: view.widgetColor
        image: "calendar.badge.plus"
        message: qsTr("Please enable calendar permissions and then\nrestart Tirvelle")
        question: qsTr("Show the events of your calendars?")
    }
}
