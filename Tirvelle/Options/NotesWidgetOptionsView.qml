import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The notes widget's options: the note it shows (the stored notes on a second page, where one
// is chosen, started, exported or deleted), then the colour and the default sections. The list
// is read when the page is built and after a new note or a deletion, off the UI thread.
StackNavigationView {
    id: root

    required property NotesWidget widget
    required property bool useColor
    required property bool useBackground
    property var notes: []
    // The note whose deletion waits for the answer.
    property var deletingNote: null
    readonly property string currentTitle: NotesWidgetOptions.currentTitle(root.notes, root.widget)
    readonly property color listColor: AppResources.color("AppsList", isDark)
    readonly property bool isDark: ViewExtensions.isDark(palette.window)

    tintColor: widget ? widget.color : palette.highlight
    detailsTitle: qsTr("Notes")

    // Read off the UI thread: the list fills in once read; answers come in the order asked.
    function reload() {
        NotesWidgetOptions.readNotes(root, list => root.notes = list)
    }

    Component.onCompleted: reload()

    mainView: WidgetOptionsPage {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground

        SingleCellSection {
            objectName: "noteSection"
            ListRow {
                title: qsTr("Note")
                Row {
                    spacing: 4
                    Text {
                        objectName: "currentNoteTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        topPadding: 32
                        bottomPadding: 32
                        text: root.currentTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, 200)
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
            }
            TapHandler {
                onTapped: root.showDetails = true
            }
        }
    }

    detailsView: Item {
        objectName: "notesList"
        implicitHeight: 400

        Flickable {
            id: scroller
            x: 8
            width: parent.width - 16
            height: parent.height
            contentHeight: column.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: CustomScroller {
                id: scrollBar
                knobColor: Qt.rgba(0.5, 0.5, 0.5, 0.5)
            }

            Column {
                id: column
                // Clear of the scroll bar, which takes the presses over it.
                width: scroller.width - scrollBar.width
                spacing: 0

                Repeater {
                    model: root.notes
                    Column {
                        id: noteRow
                        required property var modelData
                        required property int index
                        readonly property bool chosen: root.widget
                                                       && root.widget.id === modelData.id
                        objectName: "note-" + index
                        width: column.width
                        spacing: 0

                        function exportNote() {
                            exportDialog.note = modelData
                            exportDialog.open()
                        }
                        function askToDelete() {
                            root.deletingNote = modelData
                        }

                        Item {
                            width: parent.width
                            height: rowContent.height + 12

                            TapHandler {
                                // The menu's own handler takes a tap on it: it chooses nothing.
                                onTapped: eventPoint => {
                                    const onMenu = menuButton.mapFromItem(null, eventPoint.scenePosition)
                                    if (!menuButton.contains(onMenu))
                                        NotesWidgetOptions.select(root.widget, noteRow.modelData.id)
                                }
                            }

                            Row {
                                id: rowContent
                                y: 6
                                width: parent.width
                                spacing: 4

                                SymbolImage {
                                    objectName: "checkmark"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 20
                                    height: 20
                                    name: "checkmark"
                                    size: 15
                                    color: root.tintColor
                                    opacity: noteRow.chosen ? 1 : 0
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 20 - menuButton.width - 3 * 4
                                    Text {
                                        objectName: "noteTitle"
                                        width: parent.width
                                        text: noteRow.modelData.title.length > 0
                                              ? noteRow.modelData.title : qsTr("New Note")
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.family: Fonts.system
                                        font.pixelSize: 13
                                        color: root.listColor
                                    }
                                    Text {
                                        objectName: "noteDate"
                                        text: noteRow.modelData.date
                                        textFormat: Text.PlainText
                                        font.family: Fonts.system
                                        font.pixelSize: 11
                                        color: "grey"
                                    }
                                }
                                SymbolImage {
                                    id: menuButton
                                    objectName: "noteMenuButton"
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "ellipsis.circle"
                                    size: 17
                                    color: root.listColor
                                    TapHandler {
                                        onTapped: menu.presented = !menu.presented
                                    }
                                }
                            }
                        }
                        ListSeparator { leftPadding: 24 }

                        Popover {
                            id: menu
                            anchorItem: menuButton
                            onDismissed: presented = false
                            Column {
                                OptionMenuItem {
                                    objectName: "exportItem"
                                    text: qsTr("Export")
                                    onClicked: {
                                        menu.presented = false
                                        noteRow.exportNote()
                                    }
                                }
                                OptionMenuItem {
                                    objectName: "deleteItem"
                                    text: qsTr("Delete")
                                    onClicked: {
                                        menu.presented = false
                                        noteRow.askToDelete()
                                    }
                                }
                            }
                        }
                    }
                }

                Item {
                    objectName: "newNoteRow"
                    width: column.width
                    height: newNote.height + 16
                    Row {
                        id: newNote
                        y: 8
                        spacing: 8
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            name: "plus.circle"
                            size: 16
                            color: root.listColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("New note")
                            font.family: Fonts.system
                            font.pixelSize: 13
                            color: root.listColor
                            opacity: 0.8
                        }
                    }
                    TapHandler {
                        onTapped: {
                            root.widget.newNote()
                            root.reload()
                        }
                    }
                }
            }
        }

        // The confirmation, over the list; any way out but the button clears it.
        Rectangle {
            objectName: "deleteConfirmation"
            anchors.fill: parent
            visible: root.deletingNote !== null
            color: Qt.alpha(palette.window, 0.95)

            TapHandler {
                onTapped: root.deletingNote = null
            }

            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 12
                Text {
                    objectName: "deleteQuestion"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("Are you sure you want to delete %1?")
                          .arg(root.deletingNote ? root.deletingNote.title : "")
                    font.family: Fonts.system
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: palette.windowText
                }
                OptionMenuItem {
                    objectName: "confirmDeleteButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Delete note?")
                    textColor: "#FF3B30"
                    onClicked: {
                        const note = root.deletingNote
                        root.deletingNote = null
                        if (note) {
                            NotesWidgetOptions.deleteNote(note.id)
                            root.reload()
                        }
                    }
                }
                OptionMenuItem {
                    objectName: "cancelDeleteButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Cancel")
                    onClicked: root.deletingNote = null
                }
            }
        }

        NoteExportDialog {
            id: exportDialog
        }
    }

    // One line of a small menu.
    component OptionMenuItem: T.AbstractButton {
        id: item
        property color textColor: palette.windowText
        implicitWidth: Math.max(120, label.implicitWidth + 16)
        implicitHeight: 24
        background: Rectangle {
            radius: 4
            color: item.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
        }
        contentItem: Text {
            id: label
            leftPadding: 8
            verticalAlignment: Text.AlignVCenter
            text: item.text
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 13
            color: item.textColor
        }
    }

    // The save dialog, in a window of its own as the import chooser is.
    component NoteExportDialog: Window {
        id: dialogWindow
        property var note: null
        title: qsTr("Export")
        flags: Qt.Dialog
        width: 720
        height: 480

        function open() {
            const proposal = NotesWidgetOptions.exportProposal(note ? note.title : "")
            saveDialog.currentFolder = NotesWidgetOptions.exportFolder()
            saveDialog.selectedFile = proposal
            saveDialog.open()
            if (contentItem.children.length > 0)
                show()
        }

        FileDialog {
            id: saveDialog
            parentWindow: dialogWindow
            title: qsTr("Export")
            fileMode: FileDialog.SaveFile
            nameFilters: [qsTr("Text files (*.txt)"), qsTr("All files (*)")]
            onAccepted: {
                dialogWindow.close()
                if (dialogWindow.note)
                    NotesWidgetOptions.exportNote(dialogWindow.note.id, selectedFile)
            }
            onRejected: dialogWindow.close()
        }
    }
}
