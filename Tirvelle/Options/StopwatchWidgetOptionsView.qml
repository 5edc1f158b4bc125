import QtQuick
import Brannox
import Tirvelle

// The stopwatch's page: whether the time shows hundredths, then the default sections.
WidgetOptionsPage {
    id: root

    ListSection {
        ToggleRow {
            title: "Hundredths of seconds"
            switchName: "hundredthsSwitch"
            onColor: palette.highlight
            checked: root.widget.showMilliseconds
            onToggled: checked => root.widget.showMilliseconds = checked
        }
    }
}
