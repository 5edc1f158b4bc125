import QtQuick
import Brannox
import Tirvelle

// The general settings: starting at login, the icon, mirroring, hiding, the grid, the system's
// scroll bars and notifications, gathering, resetting and quitting; a banner while an update
// is known. Every control writes its setting at once.
PreferencesOptionList {
    id: page

    readonly property var preferences: SettingsContext.preferences
    property bool showResetingLayoutAlert: false
    property bool showResetingAlert: false

    padding: 8

    // Framed in the application's yellow.
    Item {
        objectName: "updateBanner"
        visible: SettingsContext.hasUpdate
        width: parent ? parent.width : 0
        height: banner.height

        SettingsListSection {
            id: banner
            width: parent.width

            SettingsRowView {
                title: "Update available!"
                SettingsButton {
                    objectName: "bannerUpdateNow"
                    text: "Update Now"
                    onClicked: SettingsContext.updateNow()
                }
            }
        }
        Rectangle {
            anchors.fill: banner
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Qt.alpha(AppResources.color("AppYellow", AppResources.dark), 0.3)
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Open at login (Recommended)"
            hint: SettingsContext.hint("openAtLogin")
            SettingsToggle {
                objectName: "openAtLogin"
                isOn: SettingsContext.launchAtLogin.enabled
                onSwitched: on => SettingsContext.launchAtLogin.enabled = on
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Icon"
            MenuPicker {
                objectName: "iconPicker"
                options: [{ value: "menu", title: "Menu Bar" },
                          { value: "dock", title: "Dock" },
                          { value: "menuAndDock", title: "Menu Bar and Dock" }]
                value: SettingsContext.appIconPlacement
                onChosen: value => SettingsContext.appIconPlacement = value
            }
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Mirror on all monitors"
            hint: SettingsContext.hint("mirrorAllMonitors")
            SettingsToggle {
                objectName: "mirrorAllMonitors"
                isOn: page.preferences.mirrorAllMonitors
                onSwitched: on => page.preferences.mirrorAllMonitors = on
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Mirror on all spaces"
            hint: SettingsContext.hint("mirrorAllSpaces")
            SettingsToggle {
                objectName: "mirrorAllSpaces"
                isOn: page.preferences.mirrorAllSpaces
                onSwitched: on => page.preferences.mirrorAllSpaces = on
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Hide widgets"
            hint: SettingsContext.hint("hideWidgets")
            SettingsToggle {
                objectName: "isWidgetsHidden"
                isOn: page.preferences.isWidgetsHidden
                onSwitched: on => page.preferences.isWidgetsHidden = on
            }
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Grid size"
            hint: SettingsContext.hint("gridSize")
            SegmentedPicker {
                objectName: "gridPicker"
                options: [{ value: Tirvelle.ScreenGridStyle.sonoma, name: "sonoma", title: "Sonoma" },
                          { value: Tirvelle.ScreenGridStyle.tirvelle, name: "tirvelle",
                            title: "Tirvelle" }]
                value: SettingsContext.screenGridStyle
                onChosen: value => SettingsContext.screenGridStyle = value
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Snap to grid"
            hint: SettingsContext.hint("snapToGrid")
            SettingsToggle {
                objectName: "snapGrid"
                isOn: page.preferences.snapGrid
                onSwitched: on => page.preferences.snapGrid = on
            }
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Hide system scrollbars"
            hint: SettingsContext.hint("hideSystemScrollbars")
            SettingsButton {
                objectName: "systemSettings"
                text: "System Settings"
                onClicked: SettingsContext.openSystemAppearance()
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Notifications"
            hint: SettingsContext.hint("notifications")
            SettingsButton {
                objectName: "manageNotifications"
                text: "Manage Notifications"
                onClicked: SettingsContext.manageNotifications()
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Layout"
            hint: SettingsContext.hint("layout")
            SettingsButton {
                objectName: "gatherWidgets"
                text: "Gather Widgets"
                onClicked: page.showResetingLayoutAlert = true
            }
        }
        SettingsListSeparator {}
        SettingsRowView {
            title: "Reset"
            SettingsButton {
                objectName: "resetEverything"
                text: "Reset Everything"
                onClicked: page.showResetingAlert = true
            }
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Quit"
            SettingsButton {
                objectName: "quit"
                text: "Quit"
                onClicked: SettingsContext.quit()
            }
        }
    }

    ConfirmationAlert {
        objectName: "resetAlert"
        parent: page
        shown: page.showResetingAlert
        onClosed: page.showResetingAlert = false
        message: "This will reset all widget customizations, layouts, and preferences. Heads up, this can't be undone."
        confirmTitle: "Reset Everything"
        onConfirmed: SettingsContext.resetEverything()
    }
    ConfirmationAlert {
        objectName: "gatherAlert"
        parent: page
        shown: page.showResetingLayoutAlert
        onClosed: page.showResetingLayoutAlert = false
        message: "This will move all widgets to your current monitor, bringing off-screen ones back in view. Proceed?"
        confirmTitle: "Sure, Let\u2019s Gather"
        onConfirmed: SettingsContext.gatherWidgets()
    }
}
