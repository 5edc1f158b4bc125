import QtQuick
import Brannox
import Tirvelle

// The side panel's content: the gallery of widget kinds under a header bar with the context
// menu and the show/hide-widgets button, and the update card above the cells while a newer
// version is known. Collapsed while the panel is closed; the cells' views are made while it is
// open only (the catalogue's previews stay).
Item {
    id: root

    required property MenuContext menu
    readonly property MenuVisibility visibility: menu.menuVisibility
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    property bool showContextMenu: false
    property bool skipFlagLoaded: false

    width: visibility.isHidden ? 0 : menu.menuWidth
    opacity: visibility.isHidden ? 0 : 1
    clip: true

    Behavior on width {
        enabled: !root.visibility.isHidden
        NumberAnimation { duration: 250 }
    }

    Connections {
        target: root.visibility
        // The stored skip flag is read for the version known at the first showing.
        function onIsHiddenChanged() {
            if (!root.visibility.isHidden && !root.skipFlagLoaded) {
                root.skipFlagLoaded = true
                root.menu.updateCard.loadSkipFlag()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.menu.translucent
        color: root.isDark ? "#282828" : "#F0F0F0"
    }
    VisualEffectView {
        anchors.fill: parent
        visible: root.menu.translucent
        material: VisualEffectView.Menu
    }

    ListView {
        id: gallery
        objectName: "gallery"
        anchors.fill: parent
        topMargin: 44
        bottomMargin: 20
        spacing: 20
        boundsBehavior: Flickable.StopAtBounds
        model: root.visibility.isHidden ? [] : root.menu.widgetsContainer.widgets
        header: Item {
            width: gallery.width
            height: card.visible ? card.height + 20 : 0

            MenuUpdateCardView {
                id: card
                x: 20
                width: root.menu.cellWidth
                menu: root.menu
            }
        }
        delegate: MenuWidgetCell {
            required property var modelData
            required property int index
            objectName: "cell-" + index
            x: 20
            width: root.menu.cellWidth
            widget: modelData
            menu: root.menu
        }

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        }
        displaced: Transition {
            NumberAnimation { properties: "y"; duration: 250 }
        }
    }

    // The scroll indicator.
    Rectangle {
        visible: gallery.contentHeight > gallery.height
        x: root.width - 7
        width: 5
        radius: 2.5
        y: gallery.visibleArea.yPosition * root.height
        height: gallery.visibleArea.heightRatio * root.height
        color: root.isDark ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(0, 0, 0, 0.35)
    }

    Item {
        id: header
        objectName: "header"
        width: root.width
        height: 40

        Rectangle {
            anchors.fill: parent
            visible: !root.menu.translucent
            color: root.isDark ? "#282828" : "#F0F0F0"
        }
        VisualEffectView {
            anchors.fill: parent
            visible: root.menu.translucent
            material: VisualEffectView.Menu
        }

        SymbolImage {
            id: contextMenuButton
            objectName: "contextMenuButton"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "ellipsis.circle"
            size: 20

            TapHandler {
                onTapped: root.showContextMenu = !root.showContextMenu
            }
        }
        SymbolImage {
            objectName: "showHideButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: root.menu.isWidgetsHidden ? "eye" : "eye.slash"
            size: 17
            color: root.menu.isWidgetsHidden ? root.menu.widgetsColor
                                             : Qt.alpha(palette.windowText, 0.5)

            TapHandler {
                onTapped: root.menu.toggleWidgetsHidden()
            }
        }
    }

    Popover {
        id: contextMenu
        objectName: "contextMenuPopover"
        anchorItem: contextMenuButton
        placement: PopoverWindow.Beside
        presented: root.showContextMenu && !root.visibility.willBeHidden
        onDismissed: root.showContextMenu = false

        MenuContextMenu {
            menu: root.menu
            onChosen: root.showContextMenu = false
        }
    }
}
