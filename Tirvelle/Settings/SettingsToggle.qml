import QtQuick
import Brannox

// A switch that shows `isOn` and reports a click as `switched` with the new value; the owner
// writes the setting, and the switch follows it (also when it changes elsewhere).
SystemToggleStyle {
    id: root

    property bool isOn
    signal switched(bool on)

    checkable: false
    checked: isOn
    onClicked: switched(!isOn)
}
