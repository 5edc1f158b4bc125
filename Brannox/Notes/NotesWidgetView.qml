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
    readonly property real toolbarBottomInset: widget && widget.sizeTypeName === "large" ? 7 : 2
    readonly property bool showsToolbar: !compact && (isWidgetHovered || isStylePopoverPresented)
    readonly property alias viewModel: wiring
    readonly property alias editor: editor

    NotesWidgetViewModel {
        id: wiring
        widget: view.widget
        document: editor.textDocument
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

            Flickable {
                id: scroller
                objectName: "noteScroller"
                y: view.topInset
                width: parent.width
                height: parent.height - view.topInset
                contentWidth: width
                contentHeight: editor.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: CustomScroller { knobColor: Qt.rgba(0, 0, 0, 0.2) }

                TextEdit {
                    id: editor
                    objectName: "noteEditor"
                    width: scroller.width
                    height: Math.max(implicitHeight, scroller.height)
                    leftPadding: view.textInset - 4
                    rightPadding: view.textInset - 4
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    persistentSelection: true
                    color: wiring.textColor
                    selectionColor: Qt.rgba(0, 0, 0, 0.2)
                    selectedTextColor: wiring.textColor
                    font.family: Fonts.system
                    font.pixelSize: 13
                    cursorDelegate: Rectangle {
                        width: 1
                        color: Qt.rgba(0, 0, 0, 0.6)
                        visible: editor.cursorVisible
                    }
                    onCursorRectangleChanged: {
                        const r = cursorRectangle
                        if (r.y < scroller.contentY)
                            scroller.contentY = r.y
                        else if (r.y + r.height > scroller.contentY + scroller.height)
                            scroller.contentY = r.y + r.height - scroller.height
                    }
                }
            }

            Text {
                objectName: "notePlaceholder"
                x: view.textInset + 1
                y: view.topInset
                text: qsTr("Type here...")
                color: "black"
                opacity: wiring.showHint ? 0.4 : 0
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
                onPhaseChanged: isPresented => view.isStylePopoverPresented = isPresented
            }

            T.AbstractButton {
                objectName: "todoButton"
                width: 25
                height: 25
                contentItem: SymbolImage {
                    name: "checklist"
                    size: 15
                    color: Qt.rgba(0.2, 0.2, 0.2, 1)
                }
            }
        }
    }

    Dragger {
        objectName: "dragHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: view.isWidgetHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }

    Component.onCompleted: wiring.appear()
}
