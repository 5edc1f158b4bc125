import QtQuick
import Brannox

// The reminders widget: the list's title and count, its incomplete reminders with a circle to
// tick each off, an editable title, notes and the due date, and, while the pointer is over
// the widget, a field for a new reminder.
WidgetContentView {
    id: view

    property RemindersWidget widget
    property bool hovered: hover.hovered
    property bool wasClickOutside: false

    ReminderList {
        id: list
        widget: view.widget
    }

    HoverHandler {
        id: hover
        onHoveredChanged: {
            if (hovered && view.widget && !view.widget.isAuthorized)
                view.widget.eventManager.requestAccess()
        }
    }

    // A press that no control takes ends the editing without adding the typed text (ending it
    // adds nothing here; the flag lasts only until the edit ends or starts again, so no later
    // Return is lost).
    BackgroundClickArea {
        anchors.fill: parent
        onClicked: {
            view.wasClickOutside = true
            view.forceActiveFocus()
        }
    }

    Column {
        id: content
        x: 16
        y: 16
        width: view.width - 32
        height: view.height - 32
        spacing: 6

        Item {
            objectName: "header"
            width: parent.width
            height: listTitle.implicitHeight
            Text {
                id: listTitle
                objectName: "listTitle"
                width: parent.width - count.implicitWidth - 8
                text: view.widget ? view.widget.calendarTitle : ""
                textFormat: Text.PlainText
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: 20
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                id: count
                objectName: "reminderCount"
                anchors.right: parent.right
                text: list.count
                color: view.widgetColor
                font.family: Fonts.system
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }

        // New reminders that could not be stored, each with why and a way to try again. They
        // never go back into the field: what is typed there meanwhile would join them. At most
        // half the card, so the field stays in reach; more scroll.
        ListView {
            id: unaddedRows
            objectName: "unaddedRows"
            visible: count > 0
            width: parent.width
            height: Math.min(contentHeight, content.height / 2)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: 4
            model: list.unadded

            delegate: Item {
                id: unaddedRow
                required property var modelData
                required property int index
                width: unaddedRows.width
                height: Math.max(unaddedText.height, retryButton.height)

                Text {
                    id: unaddedText
                    objectName: "unaddedText"
                    width: parent.width - retryButton.width - 6
                    text: unaddedRow.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    color: "red"
                    font.family: Fonts.system
                    font.pixelSize: 12
                }
                ColoredBorderedButton {
                    id: retryButton
                    objectName: "retryButton"
                    anchors.right: parent.right
                    text: qsTr("Try again")
                    tintColor: view.widgetColor
                    font.pixelSize: 12
                    // The new-reminder field keeps the keyboard.
                    focusPolicy: Qt.NoFocus
                    onClicked: list.retry(unaddedRow.index)
                }
            }
        }

        ListView {
            id: rows
            objectName: "reminderRows"
            width: parent.width
            height: parent.height - listTitle.height - parent.spacing
                    - (unaddedRows.visible ? unaddedRows.height + parent.spacing : 0)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Rows are made as they scroll in: rows kept ready off screen cost every widget.
            cacheBuffer: 0
            // Each reload is a new model, which makes the first row current, and the current row
            // takes the list's focus: the keyboard would leave the new-reminder field while the
            // next reminder is typed. No row stays current, and the field gets the keyboard back.
            property bool fieldLostKeyboard: false
            currentIndex: -1
            onCurrentIndexChanged: {
                if (currentIndex === -1)
                    return
                currentIndex = -1
                if (fieldLostKeyboard && footerItem) {
                    fieldLostKeyboard = false
                    footerItem.field.forceActiveFocus()
                }
            }
            model: list.reminders

            // The new-reminder field stays in view while it has the keyboard: each add reloads
            // the list (a new model) one row longer, which would leave the field below the
            // card's edge.
            function keepFieldInView() {
                if (footerItem && (footerItem.field.activeFocus || fieldLostKeyboard))
                    positionViewAtEnd()
            }
            onModelChanged: Qt.callLater(keepFieldInView)
            onCountChanged: Qt.callLater(keepFieldInView)

            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: rows.width
                height: details.height + 7

                SymbolImage {
                    objectName: "reminderCircle"
                    y: titleField.y + 4 + (titleField.height - height) / 2
                    width: 22
                    height: 22
                    name: row.modelData.isCompleted ? "checkmark.circle" : "circle"
                    size: 20
                    color: row.modelData.isCompleted ? view.widgetColor : palette.windowText
                    MouseArea {
                        anchors.fill: parent
                        onClicked: list.toggle(row.index)
                    }
                }

                Column {
                    id: details
                    x: 28
                    width: parent.width - x
                    topPadding: 4
                    bottomPadding: 2
                    Row {
                        spacing: 4
                        width: parent.width
                        Text {
                            visible: row.modelData.priorityText !== ""
                            text: row.modelData.priorityText
                            color: view.widgetColor
                            font.family: Fonts.system
                            font.pixelSize: 13
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        TextInput {
                            id: titleField
                            objectName: "reminderTitle"
                            width: parent.width - x
                            text: row.modelData.title
                            color: palette.windowText
                            font.family: Fonts.system
                            font.pixelSize: 13
                            clip: true
                            onTextEdited: list.setTitle(row.index, text)
                            onAccepted: list.submitTitle(row.index)
                        }
                    }
                    Text {
                        visible: row.modelData.notes !== ""
                        width: parent.width
                        text: row.modelData.notes
                        textFormat: Text.PlainText
                        color: "gray"
                        font.family: Fonts.system
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "dueText"
                        visible: row.modelData.hasDue
                        text: row.modelData.dueText
                        color: row.modelData.isOverdue ? "red" : "gray"
                        font.family: Fonts.system
                        font.pixelSize: 13
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: details.x
                    width: details.width
                    height: 1
                    color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                }
            }

            footer: Item {
                readonly property alias field: newReminder
                width: rows.width
                height: view.hovered ? newRow.height + 8 : 0
                clip: true
                Behavior on height {
                    NumberAnimation { duration: 200 }
                }
                onHeightChanged: Qt.callLater(rows.keepFieldInView)
                Row {
                    id: newRow
                    y: 4
                    spacing: 6
                    SymbolImage {
                        name: "circle.dotted"
                        size: 20
                        width: 22
                        height: 22
                        color: palette.windowText
                    }
                    TextInput {
                        id: newReminder
                        objectName: "newReminder"
                        width: rows.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        color: palette.windowText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        clip: true
                        onActiveFocusChanged: {
                            view.wasClickOutside = false
                            if (activeFocus)
                                Qt.callLater(rows.keepFieldInView)
                            // Taken by a row made current (the list has no other).
                            if (!activeFocus && rows.currentIndex !== -1)
                                rows.fieldLostKeyboard = true
                        }
                        onAccepted: {
                            if (view.wasClickOutside) {
                                view.wasClickOutside = false
                                return
                            }
                            // Emptied at once: the next reminder may already be on its way.
                            if (list.add(text))
                                clear()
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
        image: "checkmark.circle"
        message: qsTr("Please enable reminders permissions and then\nrestart Tirvelle")
        question: qsTr("Show and change your reminders?")
    }
}
