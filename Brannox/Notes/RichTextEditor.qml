import QtQuick
import QtQuick.Templates as T
import Brannox

// The notes editor: a TextEdit on the context's document, scrolled in place. Typed text,
// Return, Tab, the clipboard keys, middle-click pastes, drops and clicks on markers and links
// go to the context, which applies the notes' rules; moves, deletion and undo stay the
// TextEdit's own.
Item {
    id: root

    required property RichTextContext context
    // Space between the widget's edge and the text on either side.
    property real textInset: 13
    property color cursorColor: Qt.rgba(0, 0, 0, 0.6)
    property color scrollerKnobColor: Qt.rgba(0, 0, 0, 0.2)
    readonly property alias textEdit: edit

    function focusEditor() {
        edit.forceActiveFocus();
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: edit.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        // Over the text's right inset, while there is more text than room.
        T.ScrollBar.vertical: CustomScroller {
            objectName: "editorScroller"
            knobColor: root.scrollerKnobColor
            visible: size < 1
        }

        function show(rect) {
            if (rect.y < contentY)
                contentY = rect.y;
            else if (rect.y + rect.height > contentY + height)
                contentY = Math.min(rect.y + rect.height - height, Math.max(0, contentHeight - height));
        }

        TextEdit {
            id: edit

            objectName: "richTextEdit"
            x: root.textInset
            width: flick.width - 2 * root.textInset
            height: Math.max(contentHeight, flick.height)
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            // The style popover takes the focus; the selection it styles must stay.
            persistentSelection: true
            color: root.context.textColor
            selectionColor: Qt.rgba(0.2, 0.45, 0.9, 0.35)
            selectedTextColor: color
            Component.onCompleted: root.context.textEdit = edit
            Keys.onPressed: event => {
                if (root.context.keyPressed(event.key, event.modifiers, event.text))
                    event.accepted = true;
            }
            onCursorRectangleChanged: flick.show(cursorRectangle)

            cursorDelegate: Rectangle {
                width: 1.5
                color: root.cursorColor
                visible: edit.cursorVisible
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.MiddleButton
                onPressed: mouse => {
                    if (mouse.button === Qt.MiddleButton) {
                        root.context.pasteSelectionAt(mouse.x, mouse.y);
                        edit.forceActiveFocus();
                        mouse.accepted = true;
                        return;
                    }
                    // Markers and links take the press; anything else places the caret.
                    mouse.accepted = root.context.pressAt(mouse.x, mouse.y);
                }
            }

            DropArea {
                anchors.fill: parent
                onDropped: drop => {
                    root.context.dropAt(drop.x, drop.y, drop.hasText ? drop.text : "",
                                        drop.hasHtml ? drop.html : "");
                    drop.accept(Qt.CopyAction);
                }
            }
        }

        WheelHandler {
            onWheel: event => flick.contentY = Math.max(0, Math.min(flick.contentY - event.angleDelta.y / 2,
                                                                    flick.contentHeight - flick.height))
        }
    }
}
