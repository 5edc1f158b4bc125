import QtQuick
import QtQuick.Controls
import Brannox

// "Enable": sends the user to the settings page that grants what the widget lacks.
Button {
    // raw value of a PreferencesTab, such as "calendars"
    property string tab

    text: qsTr("Enable")
    onClicked: SystemPreferences.performAction(tab)
}
