import QtQuick
import Brannox
import Tirvelle

// The music widget's page: whether the cover fills the widget, then the default sections
// (colour, no background: the cover is the widget's picture).
WidgetOptionsPage {
    id: page

    ListSection {
        ToggleRow {
            title: qsTr("Show full cover")
            switchName: "fullCoverSwitch"
            onColor: palette.highlight
            checked: page.widget ? page.widget.showFullArtwork : false
            onToggled: checked => page.widget.showFullArtwork = checked
        }
    }
}
