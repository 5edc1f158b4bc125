import QtQuick
import QtQuick.Templates as T
import Brannox

// The notes widget: the note's text filling the widget, "Type here..." while it is empty, and,
// while the pointer is over the widget, the drag handle and (above the small size) a toolbar
// with the style panel and the to-do button. The note is saved 500 ms after the last edit.
WidgetContentView {
    id: view

    objectName: "notesWidgetView"

    property NotesWidget widget
    property bool isStylePopoverPresented: false
    readonly property bool isWidgetHovered: hover.hovered
    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property real topInset: compact ? 13 : 20
    readonly property real textInset: compact ? 10 : 17
    readonly property real toolbarBottomInset: widget && widget.sizeType === Brannox.WidgetSizeType.large ? 7 : 2
    readonly property bool showsToolbar: !compact && (isWidgetHovered || isStylePopoverPresented)
    readonly property alias viewModel: wiring
    readonly property alias editor: editor
    readonly property alias editorContext: richContext

    RichTextContext {
        id: richContext
        textColor: wiring.textColor
    }

    NotesWidgetViewModel {
        id: wiring
        widget: view.widget
        context: richContext
    }

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        color: view.widgetColor
    }

    Column {
        anchors.fill: parent
        spacing: 0

        Item {
            id: editorArea
            x: 4
            width: parent.width - 8
            height: parent.height - (toolbar.visible ? toolbar.height : 0)

            RichTextEditor {
                id: editor
                objectName: "noteEditor"
                y: view.topInset
                width: parent.width
                height: parent.height - view.topInset
                context: richContext
                // No input until the note is read: typing there would be saved over it.
                enabled: !wiring.loading
                // The text container's inset (H - 4) and the 5 points a line is padded by.
                textInset: view.textInset - 4 + 5
                cursorColor: Qt.rgba(0, 0, 0, 0.6)
                scrollerKnobColor: Qt.rgba(0, 0, 0, 0.2)
            }

            // Where the text starts, as the text's line is padded.
            Text {
                objectName: "notePlaceholder"
                x: view.textInset + 1
                y: view.topInset
                text: qsTr("Type here...")
                color: "black"
                opacity: wiring.showHint && !wiring.loading ? 0.4 : 0
                font.family: Fonts.system
                font.pixelSize: 13
            }
        }

        Row {
            id: toolbar
            objectName: "noteToolbar"
            visible: view.showsToolbar
            leftPadding: 10
            bottomPadding: view.toolbarBottomInset
            spacing: 5

            PopoverButton {
                id: styleButton
                objectName: "styleButton"
                width: 25
                height: 25
                systemImage: "textformat.alt"
                label: Component {
                    SymbolImage {
                        name: "textformat.alt"
                        size: 15
                        color: Qt.rgba(0.2, 0.2, 0.2, 1)
                    }
                }
                content: Component {
                    StylePanelView {
                        context: richContext
                        textColor: view.textColor
                        onDismissed: styleButton.dismissPopover()
                    }
                }
                onPhaseChanged: isPresented => {
                    view.isStylePopoverPresented = isPresented;
                    // The button took the window's keyboard with its click: typing after a
                    // choice goes on in the text.
                    if (!isPresented)
                        editor.focusEditor();
                }
            }

            T.AbstractButton {
                objectName: "todoButton"
                width: 25
                height: 25
                // Typing after the click goes on in the text.
                focusPolicy: Qt.NoFocus
                onClicked: richContext.toggleTodoParagraph()
                contentItem: SymbolImage {
                    name: "checklist"
                    size: 15
                    color: Qt.rgba(0.2, 0.2, 0.2, 1)
                }
            }
        }
    }

    // What was typed could not be saved (logged too): the text stays, and the next edit tries
    // again.
    Text {
        objectName: "noteNotSaved"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        visible: wiring.saveFailed
        text: qsTr("Not saved")
        color: Qt.rgba(0.8, 0.1, 0.1, 1)
        font.family: Fonts.system
        font.pixelSize: 10
    }

    Dragger {
        objectName: "dragHandle"
        color: Qt.rgba(0.2, 0.2, 0.2, 1)
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: view.isWidgetHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }

    Component.onCompleted: wiring.appear()
}
