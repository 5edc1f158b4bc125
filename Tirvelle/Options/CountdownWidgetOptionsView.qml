import QtQuick
import Brannox
import Tirvelle

// The countdown's options, in both modes: the label and the date (the end of a countdown, the
// start of a count-up); a countdown also has its notification and confetti switches. The
// picker shows now while no date is stored and stores nothing until it is changed. Every
// control writes the model at once; the default sections follow.
ContextMenuOptionList {
    id: page

    required property CountdownWidget widget
    required property bool useColor
    required property bool useBackground

    readonly property bool isCountdown: widget ? widget.isCountdown : true

    ListSection {
        objectName: "countdownSection"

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
            objectName: "dateRow"
            title: page.isCountdown ? qsTr("End date") : qsTr("Start date")
            CountdownDatePicker {
                objectName: "datePicker"
                date: page.widget && page.widget.hasDate ? page.widget.date : new Date()
                onPicked: date => page.widget.date = date
            }
        }

        ListSeparator { leftPadding: 16; visible: page.isCountdown }
        ListRow {
            title: qsTr("Notification")
            visible: page.isCountdown
            SystemToggleStyle {
                objectName: "notificationSwitch"
                checked: page.widget ? page.widget.showsNotification : true
                onToggled: page.widget.showsNotification = checked
            }
        }
        ListSeparator { leftPadding: 16; visible: page.isCountdown }
        ListRow {
            title: qsTr("Confetti")
            visible: page.isCountdown
            SystemToggleStyle {
                objectName: "confettiSwitch"
                checked: page.widget ? page.widget.showsConfetti : true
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
