import QtQuick
import Brannox
import Tirvelle

// The short-video widget's page: sound and autoscroll, then the default sections (no colour or
// background: the feed fills the widget).
WidgetOptionsPage {
    id: page

    ListSection {
        ToggleRow {
            title: qsTr("Sound")
            switchName: "soundSwitch"
            onColor: palette.highlight
            checked: page.widget ? page.widget.isSoundEnabled : false
            onToggled: checked => page.widget.isSoundEnabled = checked
        }
        ListSeparator { leftPadding: 16 }
        ToggleRow {
            title: qsTr("Autoscroll")
            switchName: "autoscrollSwitch"
            onColor: palette.highlight
            checked: page.widget ? page.widget.isAutoscrollEnabled : true
            onToggled: checked => page.widget.isAutoscrollEnabled = checked
        }
    }
}
