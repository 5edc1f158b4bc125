import QtQuick
import Brannox

// One number of a date or time picker. The focus selects it, so typing replaces it; a full
// field with nothing selected (it had the focus already: after a step, a taken value or a
// second click) would drop every digit, so a digit then starts a new value. Up, Down and the
// wheel step it.
TextInput {
    id: field

    property bool rejected: false
    // A step of one, up or down.
    signal stepped(int delta)
    // The typed text is complete: the field is full or editing ended.
    signal taken()

    selectByMouse: true
    font.family: Fonts.system
    font.pixelSize: 13
    color: rejected ? "#FF3B30" : palette.windowText
    selectionColor: palette.highlight
    onActiveFocusChanged: if (activeFocus) selectAll()
    onTextEdited: {
        if (text.length === maximumLength)
            taken()
    }
    onEditingFinished: taken()
    Keys.onPressed: event => {
        if (/^[0-9]$/.test(event.text) && selectedText === "" && text.length >= maximumLength)
            selectAll()
        event.accepted = false
    }
    Keys.onUpPressed: stepped(1)
    Keys.onDownPressed: stepped(-1)
    WheelHandler {
        onWheel: event => field.stepped(event.angleDelta.y > 0 ? 1 : -1)
    }
}
