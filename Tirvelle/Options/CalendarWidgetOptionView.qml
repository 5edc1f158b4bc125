import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The calendar widget's options: the calendars it shows (a switch each, on a second page), the
// default calendar, and whether every event takes the widget's colour; then the default
// sections. Every control writes the model at once.
StackNavigationView {
    id: root

    required property CalendarWidget widget
    required property bool useColor
    required property bool useBackground
    readonly property EventManager manager: widget ? widget.eventManager : null
    readonly property var calendars: manager ? manager.calendars : []

    tintColor: widget ? widget.color : palette.highlight
    detailsTitle: qsTr("Calendar")
    // A long list scrolls within this.
    readonly property real detailsMaximumHeight: 480

    mainView: WidgetOptionsPage {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground

        ListSection {
            objectName: "calendarSection"
            footer: root.manager && root.manager.isAuthorized
                    ? ""
                    : qsTr("Calendar Access Required. Choose \"Enable\" on the widget, then \"Allow\". Calendars are read from %1, one folder of .ics files per calendar.").arg(root.manager ? root.manager.folder : "")

            ListRow {
                id: calendarsRow
                objectName: "calendarsRow"
                title: qsTr("Calendar")
                SymbolImage {
                    name: "chevron.right"
                    size: 13
                    color: "grey"
                }
                // The whole row, not only the chevron (the content lies in the trailing control).
                TapHandler {
                    parent: calendarsRow
                    onTapped: root.showDetails = true
                }
            }
            ListSeparator { leftPadding: 16 }
            ListRow {
                title: qsTr("Default Calendar")
                T.AbstractButton {
                    id: defaultButton
                    objectName: "defaultCalendarButton"
                    readonly property string chosenTitle: {
                        const chosen = root.calendars.find(
                            c => c.calendarIdentifier === root.widget.preferredCalendar)
                        return chosen ? chosen.title : ""
                    }
                    implicitWidth: defaultFace.implicitWidth
                    implicitHeight: defaultFace.implicitHeight
                    contentItem: Row {
                        id: defaultFace
                        spacing: 4
                        Text {
                            objectName: "defaultCalendarTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: defaultButton.chosenTitle
                            textFormat: Text.PlainText
                            font.family: Fonts.system
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.down"
                            size: 13
                            color: palette.windowText
                        }
                    }
                    onClicked: defaultMenu.presented = !defaultMenu.presented
                }
                Popover {
                    id: defaultMenu
                    anchorItem: defaultButton
                    onDismissed: presented = false
                    Column {
                        Repeater {
                            model: root.calendars
                            T.AbstractButton {
                                id: choice
                                required property var modelData
                                readonly property bool chosen: root.widget.preferredCalendar
                                                               === modelData.calendarIdentifier
                                width: 180
                                implicitHeight: 24
                                text: modelData.title
                                background: Rectangle {
                                    radius: 4
                                    color: choice.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2)
                                                          : "transparent"
                                }
                                contentItem: Row {
                                    spacing: 4
                                    leftPadding: 6
                                    SymbolImage {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "checkmark"
                                        size: 12
                                        opacity: choice.chosen ? 1 : 0
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: choice.text
                                        textFormat: Text.PlainText
                                        font.family: Fonts.system
                                        font.pixelSize: 13
                                        color: palette.windowText
                                    }
                                }
                                onClicked: {
                                    defaultMenu.presented = false
                                    root.widget.setDefaultWidgetCalendar(modelData.calendarIdentifier)
                                }
                            }
                        }
                    }
                }
            }
            ListSeparator { leftPadding: 16 }
            ToggleRow {
                title: qsTr("Tint all events")
                switchName: "tintAllEventsSwitch"
                onColor: root.tintColor
                checked: root.widget.tintAllEvents
                onToggled: checked => root.widget.tintAllEvents = checked
            }
        }
    }

    detailsView: Flickable {
        objectName: "calendarList"
        // The page's loader sets only the width: the list brings its own height.
        implicitHeight: Math.min(contentHeight, root.detailsMaximumHeight)
        contentHeight: calendarColumn.height + 16
        clip: true
        ListSection {
            id: calendarColumn
            x: 8
            y: 8
            width: parent.width - 16
            Repeater {
                model: root.calendars
                Column {
                    id: calendarRow
                    required property var modelData
                    required property int index
                    // Read through the list so that the switch follows its changes.
                    readonly property bool shown: root.widget.displayingCalendarList.length >= 0
                                                  && root.widget.isCalendarShown(modelData.calendarIdentifier)
                    width: calendarColumn.width
                    spacing: 0
                    ToggleRow {
                        id: calendarToggle
                        objectName: "calendar-" + calendarRow.index
                        title: calendarRow.modelData.title
                        onColor: root.tintColor
                        checked: calendarRow.shown
                        onToggled: checked => root.widget.setCalendarShown(
                                       calendarRow.modelData.calendarIdentifier, checked)
                        // Anywhere on the row, as the switch does.
                        TapHandler {
                            parent: calendarToggle
                            onTapped: root.widget.setCalendarShown(
                                          calendarRow.modelData.calendarIdentifier, !calendarRow.shown)
                        }
                    }
                    ListSeparator {
                        visible: calendarRow.index < root.calendars.length - 1
                        leftPadding: 16
                    }
                }
            }
        }
    }
}
