import QtQuick
import Brannox
import Tirvelle

// The countdown's options, in both modes: the label and the date (the end of a countdown, the
// start of a count-up); a countdown also has its notification and confetti switches. The
// picker shows now while no date is stored and stores nothing until it is changed. Every
// control writes the model at once; the default sections follow.
WidgetOptionsPage {
    id: page

    readonly property bool isCountdown: widget ? widget.isCountdown : true

    ListSection {
        objectName: "countdownSection"

        LabelRow {
            text: page.widget ? page.widget.label : ""
            onEdited: text => page.widget.label = text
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
        ToggleRow {
            title: qsTr("Notification")
            visible: page.isCountdown
            switchName: "notificationSwitch"
            checked: page.widget ? page.widget.showsNotification : true
            onToggled: checked => page.widget.showsNotification = checked
        }
        ListSeparator { leftPadding: 16; visible: page.isCountdown }
        ToggleRow {
            title: qsTr("Confetti")
            visible: page.isCountdown
            switchName: "confettiSwitch"
            checked: page.widget ? page.widget.showsConfetti : true
            onToggled: checked => page.widget.showsConfetti = checked
        }
    }
}
