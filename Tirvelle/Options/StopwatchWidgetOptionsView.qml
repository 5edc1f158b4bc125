import QtQuick
import Brannox
import Tirvelle

// The stopwatch's page: whether the time shows hundredths, then the default sections.
ContextMenuOptionList {
    id: root

    required property StopwatchWidget widget
    required property bool useColor
    required property bool useBackground

    ListSection {
        ListRow {
            title: "Hundredths of seconds"

            SystemToggleStyle {
                objectName: "hundredthsSwitch"
                onColor: palette.highlight
                checked: root.widget.showMilliseconds
                onToggled: root.widget.showMilliseconds = checked
            }
        }
    }
    DefaultSections {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground
    }
}
