import QtQuick
import Brannox

// A titled row with a switch. `checked` shows the model's value; a flip emits `toggled` for
// the page to write.
ListRow {
    id: row

    property bool checked
    property alias switchName: toggle.objectName
    property alias onColor: toggle.onColor
    signal toggled(bool checked)

    SystemToggleStyle {
        id: toggle
        checked: row.checked
        onToggled: row.toggled(checked)
    }
}
