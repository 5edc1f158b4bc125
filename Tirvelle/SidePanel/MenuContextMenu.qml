import QtQuick
import Brannox
import Tirvelle

// The side panel's menu: one row per settings page, and "Quit"; each row its title, then its
// symbol at the trailing edge.
ContextMenuOptionList {
    id: root

    required property MenuContext menu
    // A row was chosen: the popover goes, as the settings window takes the focus.
    signal chosen()

    readonly property var pages: [
        { "tab": "general", "title": "General", "icon": "gearshape" },
        { "tab": "appearance", "title": "Appearance", "icon": "paintbrush" },
        { "tab": "shortcuts", "title": "Shortcuts", "icon": "command" },
        { "tab": "support", "title": "Support", "icon": "bubble.left.and.bubble.right" },
        { "tab": "about", "title": "About", "icon": "bolt" }
    ]

    ListSection {
        Repeater {
            model: root.pages

            Column {
                id: entry

                required property var modelData
                required property int index

                ListSeparator {
                    visible: entry.index > 0
                    leftPadding: 16
                }
                TappableRow {
                    objectName: "row-" + title
                    width: entry.width
                    title: entry.modelData.title
                    icon: entry.modelData.icon
                    onTriggered: {
                        root.chosen()
                        root.menu.showPreferences(entry.modelData.tab)
                    }
                }
            }
        }
    }
    ListSection {
        TappableRow {
            objectName: "row-" + title
            title: "Quit"
            icon: "power"
            onTriggered: {
                root.chosen()
                root.menu.quit()
            }
        }
    }
}
