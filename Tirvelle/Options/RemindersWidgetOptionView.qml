import QtQuick
import Brannox
import Tirvelle

// The reminders widget's options: the list it shows (chosen on a second page), then the
// default sections. A pick writes the model at once and the page stays open.
StackNavigationView {
    id: root

    required property RemindersWidget widget
    required property bool useColor
    required property bool useBackground
    readonly property EventManager manager: widget ? widget.eventManager : null
    readonly property var lists: manager ? manager.calendars : []

    tintColor: widget ? widget.color : palette.highlight
    detailsTitle: qsTr("List")
    // A long list scrolls within this.
    readonly property real detailsMaximumHeight: 480

    mainView: WidgetOptionsPage {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground

        ListSection {
            objectName: "listSection"
            footer: root.manager && root.manager.isAuthorized
                    ? ""
                    : qsTr("Reminders Access Required. Choose \"Enable\" on the widget, then \"Allow\". Lists are read from %1, one folder of .ics files per list.").arg(root.manager ? root.manager.folder : "")
            ListRow {
                id: chosenListRow
                objectName: "listRow"
                title: qsTr("List")
                Row {
                    spacing: 4
                    Text {
                        objectName: "listTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.widget ? root.widget.calendarTitle : ""
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: "grey"
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: 13
                        color: "grey"
                    }
                }
                // The whole row, not only the title and chevron.
                TapHandler {
                    parent: chosenListRow
                    onTapped: root.showDetails = true
                }
            }
        }
    }

    detailsView: Flickable {
        objectName: "listChoices"
        // The page's loader sets only the width: the list brings its own height.
        implicitHeight: Math.min(contentHeight, root.detailsMaximumHeight)
        contentHeight: listColumn.height + 16
        clip: true
        ListSection {
            id: listColumn
            x: 8
            y: 8
            width: parent.width - 16
            Repeater {
                model: root.lists
                Row {
                    id: listRow
                    required property var modelData
                    required property int index
                    readonly property bool chosen: root.widget.shownCalendarIdentifier
                                                   === modelData.calendarIdentifier
                    spacing: 4
                    leftPadding: 4
                    width: listColumn.width
                    SymbolImage {
                        objectName: "check-" + listRow.index
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        name: "checkmark"
                        size: 16
                        color: root.tintColor
                        opacity: listRow.chosen ? 1 : 0
                    }
                    Column {
                        width: listRow.width - 28
                        spacing: 0
                        Text {
                            objectName: "list-" + listRow.index
                            width: parent.width
                            topPadding: 8
                            bottomPadding: 8
                            text: listRow.modelData.title
                            textFormat: Text.PlainText
                            font.family: Fonts.system
                            font.pixelSize: 15
                            color: palette.windowText
                            TapHandler {
                                onTapped: root.widget.calendarIdentifier
                                          = listRow.modelData.calendarIdentifier
                            }
                        }
                        Rectangle {
                            visible: listRow.index < root.lists.length - 1
                            width: parent.width
                            height: 1
                            color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                        }
                    }
                }
            }
        }
    }
}
