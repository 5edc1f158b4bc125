import QtQuick
import Brannox
import Tirvelle

// The alarm's options: the switch, the time of day, the repeat days, the label, the sound (our
// own ".aiff" names, each new choice heard once, the last preview stopped when the page goes),
// snooze and confetti. Every control writes the model at once. The default sections (colour and
// background rows included) follow this page's own section.
WidgetOptionsPage {
    id: page

    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    readonly property var soundNames: AlarmSounds.names
    // The sound of the preview playing, if any.
    property string previewing: ""

    function preview(name) {
        if (previewing !== "")
            AlarmSounds.stop(previewing)
        if (page.soundNames.indexOf(name) < 0)
            return
        AlarmSounds.play(name)
        previewing = name
    }
    Component.onDestruction: if (previewing !== "") AlarmSounds.stop(previewing)

    Connections {
        target: page.widget
        function onSoundNameChanged() {
            Qt.callLater(() => { if (page.widget) page.preview(page.widget.soundName) })
        }
    }

    ListSection {
        objectName: "alarmSection"

        ToggleRow {
            title: qsTr("Active")
            switchName: "activeSwitch"
            checked: page.widget ? page.widget.isActive : false
            onToggled: checked => page.widget.isActive = checked
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Time")
            // Hour and minute in stepping fields: digits, Up and Down, or the wheel.
            Row {
                id: timePicker
                objectName: "timePicker"
                readonly property date time: page.widget ? page.widget.time : new Date()
                function part(name) {
                    return name === "hour" ? time.getHours() : time.getMinutes()
                }
                // A step goes round the clock face.
                function step(name, delta) {
                    rejected = ""
                    const hour = name === "hour" ? ((time.getHours() + delta) % 24 + 24) % 24
                                                 : time.getHours()
                    const minute = name === "minute"
                                 ? ((time.getMinutes() + delta) % 60 + 60) % 60 : time.getMinutes()
                    page.widget.setTimeOfDay(hour, minute)
                }
                // The field whose typed value is refused (red), or "": hour 25 or minute 60
                // are never stored as another time (DateFields).
                property string rejected: ""
                function typedValue(name) {
                    const segment = fieldRepeater.itemAt(name === "hour" ? 0 : 1)
                    return segment ? parseInt(segment.input.text, 10) : part(name)
                }
                function pickTyped() {
                    const hour = typedValue("hour"), minute = typedValue("minute")
                    if (isNaN(hour) || isNaN(minute))
                        return
                    rejected = DateFields.rejectedTimeField(hour, minute)
                    if (rejected === "" && (hour !== part("hour") || minute !== part("minute")))
                        page.widget.setTimeOfDay(hour, minute)
                }
                Repeater {
                    id: fieldRepeater
                    model: ["hour", "minute"]
                    Row {
                        id: segment
                        required property string modelData
                        required property int index
                        // Read at once: textEdited comes before textChanged.
                        readonly property Item input: field
                        SteppingField {
                            id: field
                            objectName: segment.modelData + "Field"
                            text: String(timePicker.part(segment.modelData)).padStart(2, "0")
                            validator: IntValidator { bottom: 0; top: 99 }
                            maximumLength: 2
                            rejected: timePicker.rejected === segment.modelData
                            onTaken: timePicker.pickTyped()
                            onStepped: delta => timePicker.step(segment.modelData, delta)
                        }
                        Text {
                            visible: segment.index === 0
                            text: ":"
                            font.family: Fonts.system
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                    }
                }
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Repeat")
            WeekdayPicker {
                objectName: "repeatPicker"
                width: 160
                height: 24 + 2 * 6
                selectedDays: page.widget ? page.widget.repeatWeekdays : 0
                selectionColor: page.widget ? page.widget.color : palette.highlight
                // Readable on the selected days' fill.
                palette.windowText: ViewExtensions.checkingInterference(
                                        Resources.color("Text", page.isDark), selectionColor,
                                        Resources.color("TextReversed", page.isDark))
                onSelectedDaysChanged: {
                    if (page.widget && page.widget.repeatWeekdays !== selectedDays)
                        page.widget.repeatWeekdays = selectedDays
                }
            }
        }
        ListSeparator { leftPadding: 16 }

        LabelRow {
            text: page.widget ? page.widget.label : ""
            onEdited: text => page.widget.label = text
        }
        ListSeparator { leftPadding: 16 }

        // Our sounds only, no "None".
        SoundPickerRow {
            soundNames: page.soundNames
            soundName: page.widget ? page.widget.soundName : ""
            onChosen: name => page.widget.soundName = name
        }
        ListSeparator { leftPadding: 16 }

        ToggleRow {
            title: qsTr("Snooze")
            switchName: "snoozeSwitch"
            checked: page.widget ? page.widget.isSnoozeAllowed : true
            onToggled: checked => page.widget.isSnoozeAllowed = checked
        }
        ListSeparator { leftPadding: 16 }

        ToggleRow {
            title: qsTr("Confetti")
            switchName: "confettiSwitch"
            checked: page.widget ? page.widget.showsConfetti : false
            onToggled: checked => page.widget.showsConfetti = checked
        }
    }
}
