import QtQuick
import Brannox

// A date and time of day in stepping fields - month, day, year, hour, minute - each changed
// by typing digits, the Up and Down keys or the wheel. Every change hands the whole new moment
// on through `picked`; `date` is only read.
Row {
    id: picker

    property date date: new Date()
    signal picked(date date)

    spacing: 0

    readonly property var fields: [
        { "name": "month", "digits": 2, "after": "/" },
        { "name": "day", "digits": 2, "after": "/" },
        { "name": "year", "digits": 4, "after": "  " },
        { "name": "hour", "digits": 2, "after": ":" },
        { "name": "minute", "digits": 2, "after": "" }
    ]

    function part(name) {
        switch (name) {
        case "month": return date.getMonth() + 1
        case "day": return date.getDate()
        case "year": return date.getFullYear()
        case "hour": return date.getHours()
        default: return date.getMinutes()
        }
    }

    // The moment with one field set; a day past the month's end falls back to its last day.
    function withPart(name, value) {
        let year = date.getFullYear(), month = date.getMonth(), day = date.getDate()
        let hour = date.getHours(), minute = date.getMinutes()
        switch (name) {
        case "month": month = ((value - 1) % 12 + 12) % 12; break
        case "day": day = value; break
        case "year": year = Math.max(1, Math.min(9999, value)); break
        case "hour": hour = (value % 24 + 24) % 24; break
        default: minute = (value % 60 + 60) % 60; break
        }
        const last = new Date(year, month + 1, 0).getDate()
        if (name === "day")
            day = ((day - 1) % last + last) % last + 1
        else
            day = Math.min(day, last)
        return new Date(year, month, day, hour, minute, 0, 0)
    }

    Repeater {
        model: picker.fields
        Row {
            id: segment
            required property var modelData
            readonly property string name: modelData.name

            TextInput {
                id: input
                objectName: segment.name + "Field"
                text: String(picker.part(segment.name)).padStart(segment.modelData.digits, "0")
                validator: IntValidator { bottom: 0; top: 9999 }
                maximumLength: segment.modelData.digits
                selectByMouse: true
                font.family: Fonts.system
                font.pixelSize: 13
                color: palette.windowText
                selectionColor: palette.highlight
                onActiveFocusChanged: if (activeFocus) selectAll()
                onTextEdited: {
                    if (text.length === segment.modelData.digits)
                        picker.picked(picker.withPart(segment.name, parseInt(text, 10)))
                }
                onEditingFinished: {
                    const value = parseInt(text, 10)
                    if (!isNaN(value) && value !== picker.part(segment.name))
                        picker.picked(picker.withPart(segment.name, value))
                }
                Keys.onUpPressed: picker.picked(picker.withPart(segment.name,
                                                                picker.part(segment.name) + 1))
                Keys.onDownPressed: picker.picked(picker.withPart(segment.name,
                                                                  picker.part(segment.name) - 1))
                WheelHandler {
                    onWheel: event => picker.picked(picker.withPart(segment.name,
                        picker.part(segment.name) + (event.angleDelta.y > 0 ? 1 : -1)))
                }
            }
            Text {
                text: segment.modelData.after
                font.family: Fonts.system
                font.pixelSize: 13
                color: palette.windowText
            }
        }
    }
}
