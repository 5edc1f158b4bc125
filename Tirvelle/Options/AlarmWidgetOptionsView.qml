import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The alarm's options: the switch, the time of day, the repeat days, the label, the sound (our
// own ".aiff" names, each new choice heard once, the last preview stopped when the page goes),
// snooze and confetti. Every control writes the model at once. The default sections (colour and
// background rows included) follow this page's own section.
ContextMenuOptionList {
    id: page

    required property AlarmWidget widget
    required property bool useColor
    required property bool useBackground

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

        ListRow {
            title: qsTr("Active")
            SystemToggleStyle {
                objectName: "activeSwitch"
                checked: page.widget ? page.widget.isActive : false
                onToggled: page.widget.isActive = checked
            }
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
                function pick(name, value) {
                    const hour = name === "hour" ? (value % 24 + 24) % 24 : time.getHours()
                    const minute = name === "minute" ? (value % 60 + 60) % 60 : time.getMinutes()
                    page.widget.setTimeOfDay(hour, minute)
                }
                Repeater {
                    model: ["hour", "minute"]
                    Row {
                        id: segment
                        required property string modelData
                        required property int index
                        TextInput {
                            objectName: segment.modelData + "Field"
                            text: String(timePicker.part(segment.modelData)).padStart(2, "0")
                            validator: IntValidator { bottom: 0; top: 99 }
                            maximumLength: 2
                            selectByMouse: true
                            font.family: Fonts.system
                            font.pixelSize: 13
                            color: palette.windowText
                            selectionColor: palette.highlight
                            onActiveFocusChanged: if (activeFocus) selectAll()
                            onTextEdited: {
                                if (text.length === 2)
                                    timePicker.pick(segment.modelData, parseInt(text, 10))
                            }
                            onEditingFinished: {
                                const value = parseInt(text, 10)
                                if (!isNaN(value) && value !== timePicker.part(segment.modelData))
                                    timePicker.pick(segment.modelData, value)
                            }
                            Keys.onUpPressed: timePicker.pick(segment.modelData,
                                                              timePicker.part(segment.modelData) + 1)
                            Keys.onDownPressed: timePicker.pick(
                                                    segment.modelData,
                                                    timePicker.part(segment.modelData) - 1)
                            WheelHandler {
                                onWheel: event => timePicker.pick(segment.modelData,
                                    timePicker.part(segment.modelData)
                                    + (event.angleDelta.y > 0 ? 1 : -1))
                            }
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

        ListRow {
            title: qsTr("Label")
            TextInput {
                objectName: "labelField"
                width: 150
                horizontalAlignment: TextInput.AlignRight
                clip: true
                text: page.widget ? WidgetLabel.shown(page.widget.label) : ""
                maximumLength: WidgetLabel.maximumLength
                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b,
                               0.85)
                font.family: Fonts.system
                font.pixelSize: 13
                selectByMouse: true
                onTextEdited: page.widget.label = text
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Sound")
            T.AbstractButton {
                id: soundButton
                objectName: "soundButton"
                readonly property string shown: page.widget ? page.widget.soundName : ""
                implicitWidth: soundFace.implicitWidth
                implicitHeight: soundFace.implicitHeight
                text: shown
                contentItem: Row {
                    id: soundFace
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: soundButton.shown
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 13
                        color: palette.windowText
                    }
                }
                onClicked: soundMenu.presented = !soundMenu.presented
            }
            Popover {
                id: soundMenu
                anchorItem: soundButton
                onDismissed: presented = false

                // Our sounds only, no "None".
                Column {
                    Repeater {
                        model: page.soundNames
                        T.AbstractButton {
                            required property string modelData
                            objectName: "sound-" + modelData
                            readonly property bool chosen: page.widget
                                                           && page.widget.soundName === modelData
                            width: 160
                            implicitHeight: 24
                            text: modelData
                            background: Rectangle {
                                radius: 4
                                color: parent.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                            }
                            contentItem: Row {
                                spacing: 4
                                leftPadding: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark"
                                    size: 12
                                    opacity: parent.parent.chosen ? 1 : 0
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.parent.text
                                    textFormat: Text.PlainText
                                    font.family: Fonts.system
                                    font.pixelSize: 13
                                    color: palette.windowText
                                }
                            }
                            onClicked: {
                                soundMenu.presented = false
                                page.widget.soundName = modelData
                            }
                        }
                    }
                }
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Snooze")
            SystemToggleStyle {
                objectName: "snoozeSwitch"
                checked: page.widget ? page.widget.isSnoozeAllowed : true
                onToggled: page.widget.isSnoozeAllowed = checked
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Confetti")
            SystemToggleStyle {
                objectName: "confettiSwitch"
                checked: page.widget ? page.widget.showsConfetti : false
                onToggled: page.widget.showsConfetti = checked
            }
        }
    }
    DefaultSections {
        widget: page.widget
        useColor: page.useColor
        useBackground: page.useBackground
    }
}
