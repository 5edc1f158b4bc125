import QtQuick
import Brannox

// A date and time of day in stepping fields - month, day, year, hour, minute - each changed
// by typing digits, the Up and Down keys or the wheel. Every change hands the whole new moment
// on through `picked`; `date` is only read. Typed fields are read together and refused (in
// red) while they name no date, so typing the day before the month keeps the day typed.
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

    // The field whose typed value is refused (shown in red until a change makes the whole
    // date valid), or "".
    property string rejected: ""

    function typedValue(name) {
        for (let i = 0; i < fieldRepeater.count; ++i) {
            const segment = fieldRepeater.itemAt(i)
            if (segment && segment.name === name)
                return parseInt(segment.field.text, 10)
        }
        return part(name)
    }

    // Every field as it stands typed, taken as one date or refused as a whole: what was typed
    // in one field never carries into another (DateFields).
    function pickTyped() {
        const year = typedValue("year"), month = typedValue("month"), day = typedValue("day")
        const hour = typedValue("hour"), minute = typedValue("minute")
        if ([year, month, day, hour, minute].some(isNaN))
            return
        if (fields.every(field => typedValue(field.name) === part(field.name))) {
            rejected = ""
            return
        }
        rejected = DateFields.rejectedDateField(year, month, day, hour, minute)
        if (rejected !== "")
            return
        picker.picked(DateFields.localDate(year, month, day, hour, minute))
    }

    function step(name, delta) {
        rejected = ""
        picker.picked(DateFields.stepped(date, name, delta))
    }

    Repeater {
        id: fieldRepeater
        model: picker.fields
        Row {
            id: segment
            required property var modelData
            readonly property string name: modelData.name
            // The field itself: its text is read at once (textEdited comes before textChanged).
            readonly property Item field: input

            SteppingField {
                id: input
                objectName: segment.name + "Field"
                text: String(picker.part(segment.name)).padStart(segment.modelData.digits, "0")
                validator: IntValidator { bottom: 0; top: 9999 }
                maximumLength: segment.modelData.digits
                rejected: picker.rejected === segment.name
                onTaken: picker.pickTyped()
                onStepped: delta => picker.step(segment.name, delta)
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
