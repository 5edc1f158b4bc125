import QtQuick
import Brannox
import Tirvelle

// The side panel's menu: one row per settings page, and "Quit".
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

    component MenuRow: Item {
        id: row

        property string title
        property string icon
        signal tapped()

        objectName: "row-" + title
        implicitHeight: 40
        height: 40

        SymbolImage {
            id: symbol
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            size: 17
        }
        Text {
            anchors.left: symbol.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 15
            color: palette.windowText
        }
        TapHandler {
            onTapped: row.tapped()
        }
    }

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
                MenuRow {
                    width: entry.width
                    title: entry.modelData.title
                    icon: entry.modelData.icon
                    onTapped: {
                        root.chosen()
                        root.menu.showPreferences(entry.modelData.tab)
                    }
                }
            }
        }
    }
    ListSection {
        MenuRow {
            title: "Quit"
            icon: "power"
            onTapped: {
                root.chosen()
                root.menu.quit()
            }
        }
    }
}
