import QtQuick
import QtTest
import Brannox

Item {
    id: top

    property int dismissals: 0

    width: 320
    height: 480

    RichTextContext {
        id: context
    }

    RichTextEditor {
        id: editor

        width: parent.width
        height: 200
        context: context
    }

    StylePanelView {
        id: panel

        y: 220
        context: context
        onDismissed: top.dismissals += 1
    }

    SignalSpy {
        id: edits

        target: context
        signalName: "edited"
    }

    TestCase {
        id: test

        name: "RichTextEditor"
        when: windowShown

        function typeText(text) {
            for (let i = 0; i < text.length; ++i) {
                const c = text[i];
                if (c === "\n")
                    keyClick(Qt.Key_Return);
                else if (c === " ")
                    keyClick(Qt.Key_Space);
                else if (c === ".")
                    keyClick(Qt.Key_Period);
                else
                    keyClick(c);
                wait(0);
            }
        }

        function shown() {
            return editor.textEdit.getText(0, editor.textEdit.length).replace(/\u2029/g, "\n");
        }

        function init() {
            context.clear();
            context.paragraphType = "Body";
            editor.focusEditor();
            edits.clear();
            top.dismissals = 0;
        }

        function test_typedNumberBecomesThatItem() {
            typeText("3. milk");
            tryCompare(context, "paragraphType", "1. Numbered List");
            compare(context.listMarker(0), "3. ");
            compare(shown(), "\uFFFCmilk");
            verify(edits.count > 0);
        }

        function test_returnContinuesAndEndsAList() {
            typeText("1. a\n");
            compare(context.listMarker(editor.textEdit.cursorPosition), "2. ");
            compare(shown(), "\uFFFCa\n\uFFFC");
            keyClick(Qt.Key_Return);
            compare(shown(), "\uFFFCa\n");
            compare(context.paragraphType, "Body");
            typeText("b");
            compare(shown(), "\uFFFCa\nb");
        }

        function test_deletionAndUndoAreEdits() {
            typeText("ab");
            edits.clear();
            keyClick(Qt.Key_Backspace);
            tryVerify(() => edits.count > 0);
            compare(shown(), "a");
            compare(context.length, 1);
            edits.clear();
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            tryVerify(() => edits.count > 0);
            compare(shown(), "ab");
        }

        function test_copyAndPasteKeysKeepLists() {
            typeText("1. a\nb");
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick(Qt.Key_C, Qt.ControlModifier);
            editor.textEdit.cursorPosition = editor.textEdit.length;
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(shown(), "\uFFFCa\n\uFFFCb\n\uFFFCa\n\uFFFCb");
            compare(context.listMarker(editor.textEdit.length - 1), "2. ");
            // Cut takes the selection away.
            editor.textEdit.select(0, editor.textEdit.length);
            keyClick(Qt.Key_X, Qt.ControlModifier);
            compare(context.length, 0);
        }

        function test_tabIsText() {
            typeText("a");
            keyClick(Qt.Key_Tab);
            typeText("b");
            compare(shown(), "a\tb");
            verify(editor.textEdit.activeFocus);
        }

        function test_aClickedToDoTogglesAndTheCaretStays() {
            typeText("call");
            context.toggleTodoParagraph();
            compare(context.paragraphType, "Todo");
            compare(context.listMarker(0), "\u2610 ");
            const caret = editor.textEdit.cursorPosition;
            const count = edits.count;
            const line = editor.textEdit.positionToRectangle(0);
            mouseClick(editor.textEdit, line.x + 6, line.y + line.height / 2);
            compare(context.listMarker(0), "\u2611 ");
            compare(editor.textEdit.cursorPosition, caret);
            compare(edits.count, count + 1);
            // The to-do button turns it back into body text.
            context.toggleTodoParagraph();
            compare(context.paragraphType, "Body");
            compare(shown(), "call");
        }

        function test_theCaretNeverStandsBeforeAMarker() {
            typeText("x\n1. a");
            tryCompare(context, "paragraphType", "1. Numbered List");
            // "x", line break, marker, "a".
            editor.textEdit.cursorPosition = 3;
            keyClick(Qt.Key_Left);
            compare(editor.textEdit.cursorPosition, 1);
            keyClick(Qt.Key_Right);
            compare(editor.textEdit.cursorPosition, 3);
            // A click before the marker, from the line above, lands after it.
            editor.textEdit.cursorPosition = 0;
            const line = editor.textEdit.positionToRectangle(2);
            mouseClick(editor.textEdit, 1, line.y + line.height / 2);
            compare(editor.textEdit.cursorPosition, 3);
        }

        function test_styleToggles_data() {
            return [
                { tag: "bold", button: "styleBold", property: "isBold" },
                { tag: "italic", button: "styleItalic", property: "isItalic" },
                { tag: "underline", button: "styleUnderline", property: "isUnderlined" },
                { tag: "strikethrough", button: "styleStrikethrough", property: "isStrikethrough" }
            ];
        }

        function test_styleToggles(data) {
            typeText("some words");
            editor.textEdit.select(0, 4);
            compare(context[data.property], false);
            mouseClick(findChild(panel, data.button));
            compare(context[data.property], true);
            compare(top.dismissals, 1);
            // Still on for the selection after it moves away and back.
            editor.textEdit.select(6, 8);
            compare(context[data.property], false);
            editor.textEdit.select(0, 4);
            compare(context[data.property], true);
            mouseClick(findChild(panel, data.button));
            compare(context[data.property], false);
            compare(top.dismissals, 2);
        }

        function test_aStyleChosenAtTheCaretGoesToTheTextTypedNext_data() {
            return test_styleToggles_data();
        }

        // With nothing selected a style goes to what is typed next, inside the text as at its
        // end; chosen again it stops; a caret moved away and back has dropped it.
        function test_aStyleChosenAtTheCaretGoesToTheTextTypedNext(data) {
            const button = findChild(panel, data.button);
            const styled = () => {
                let marks = "";
                for (let i = 0; i < editor.textEdit.length; ++i) {
                    editor.textEdit.select(i, i + 1);
                    marks += context[data.property] ? "+" : "-";
                }
                return marks;
            };
            for (const left of [2, 0]) {
                init();
                typeText("abcd");
                for (let i = 0; i < left; ++i)
                    keyClick(Qt.Key_Left);
                mouseClick(button);
                compare(context[data.property], true);
                typeText("xy");
                compare(context[data.property], true);
                mouseClick(button);
                compare(context[data.property], false);
                typeText("z");
                mouseClick(button);
                keyClick(Qt.Key_Left);
                keyClick(Qt.Key_Right);
                compare(context[data.property], false);
                typeText("w");
                compare(shown(), left ? "abxyzwcd" : "abcdxyzw");
                compare(styled(), left ? "--++----" : "----++--", "caret " + left + " from the end");
            }
        }

        // The style buttons and the rows' check mark are the symbols the panel names, drawn
        // from the symbol font, not letters or text characters.
        function test_stylePanelSymbols_data() {
            return [
                { tag: "bold", button: "styleBold" },
                { tag: "italic", button: "styleItalic" },
                { tag: "underline", button: "styleUnderline" },
                { tag: "strikethrough", button: "styleStrikethrough" }
            ];
        }

        function test_stylePanelSymbols(data) {
            const label = findChild(panel, data.button).children[0];
            compare(label.name, data.tag);
            verify(label.text.length > 0);
            compare(label.text, Symbols.glyph(data.tag));
            compare(label.font.family, Symbols.fontFamily);
            const check = findChild(panel, "paragraph-Body").children[0];
            compare(check.name, "checkmark");
            compare(check.text, Symbols.glyph("checkmark"));
        }

        function test_paragraphRows_data() {
            return [
                { tag: "Title", marker: "" },
                { tag: "Heading", marker: "" },
                { tag: "Subheading", marker: "" },
                { tag: "Body", marker: "" },
                { tag: "Monospaced", marker: "" },
                { tag: "\u2022 Bulleted List", marker: "\u2022 " },
                { tag: "- Dashed List", marker: "\u2013 " },
                { tag: "1. Numbered List", marker: "1. " }
            ];
        }

        function test_paragraphRows(data) {
            compare(context.paragraphRows.length, 8);
            typeText("line");
            const row = findChild(panel, "paragraph-" + data.tag);
            verify(row);
            mouseClick(row, row.width - 20, row.height / 2);
            compare(context.paragraphType, data.tag);
            compare(context.listMarker(editor.textEdit.cursorPosition), data.marker);
            compare(top.dismissals, 1);
            // Only the current type's row is checked.
            for (const other of context.paragraphRows) {
                const check = findChild(panel, "paragraph-" + other).children[0];
                compare(check.opacity, other === data.tag ? 1 : 0, other);
            }
        }

        function test_noRowIsCheckedInAToDo() {
            typeText("call");
            context.toggleTodoParagraph();
            for (const other of context.paragraphRows)
                compare(findChild(panel, "paragraph-" + other).children[0].opacity, 0, other);
        }
    }
}
