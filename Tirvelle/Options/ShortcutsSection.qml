import QtQuick
import Brannox
import Tirvelle

// Two ways out of the popover: the widget gallery in the side panel, and the general settings.
ListSection {
    OptionButtonLabel {
        objectName: "addWidgetsButton"
        text: "Add Widgets"
        symbol: "plus.circle.fill"
        onClicked: OptionsContext.toggleMenuWindow()
    }
    ListSeparator {
        leftPadding: 16
    }
    OptionButtonLabel {
        objectName: "generalSettingsButton"
        text: "General Settings"
        symbol: "gearshape"
        onClicked: OptionsContext.showGeneralPreferences()
    }
}
