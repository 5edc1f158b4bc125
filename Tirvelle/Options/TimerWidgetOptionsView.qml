import QtQuick
import Brannox
import Tirvelle

// The timer's options: its label, the sound at the end (heard once when chosen), and whether a
// notification and confetti come with the end. Every control writes the model at once. The
// default sections (colour and background rows included) follow this page's own section.
WidgetOptionsPage {
    id: page

    // A new choice is heard once, after it has been stored.
    Connections {
        target: page.widget
        function onSoundNameChanged() {
            Qt.callLater(() => { if (page.widget) page.widget.playSoundIfNeeded() })
        }
    }

    ListSection {
        objectName: "timerSection"

        LabelRow {
            text: page.widget ? page.widget.label : ""
            onEdited: text => page.widget.label = text
        }
        ListSeparator { leftPadding: 16 }

        SoundPickerRow {
            offersNone: true
            soundNames: page.widget ? page.widget.soundNames : []
            soundName: page.widget ? page.widget.soundName : ""
            onChosen: name => page.widget.soundName = name
        }
        ListSeparator { leftPadding: 16 }

        ToggleRow {
            title: qsTr("Notification")
            switchName: "notificationSwitch"
            checked: page.widget ? page.widget.showsNotification : true
            onToggled: checked => page.widget.showsNotification = checked
        }
        ListSeparator { leftPadding: 16 }

        ToggleRow {
            title: qsTr("Confetti")
            switchName: "confettiSwitch"
            checked: page.widget ? page.widget.showsConfetti : true
            onToggled: checked => page.widget.showsConfetti = checked
        }
    }
}
