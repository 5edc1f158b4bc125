import QtQuick
import QtQuick.Templates as T
import Brannox

// The share control of the media widgets' hover controls: pressed, it opens a small menu of
// what the desktop offers for the shown item (copy, open, show in folder, e-mail). An item that
// has to be written to a file first shows a spinner and takes no presses until it is written.
// The owner gives the face in `label` and places the menu with `menuParent`.
Item {
    id: root

    property var item
    property Component label
    // Where the menu is laid, over the widget: the owner's view.
    property Item menuParent: parent
    readonly property bool isMenuOpen: menu.visible
    readonly property alias share: share

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    function close() { menu.visible = false }

    MediaShare {
        id: share
        item: root.item
        onFolderNotShown: (message) => notice.show(message)
    }

    // Over the widget, as the permission prompt's "Enable" tells it.
    FailureNotice {
        id: notice
        objectName: "folderNotShown"
        parent: root.menuParent
        z: 10
    }

    HoverButtonStyle {
        id: button
        objectName: "shareButton"
        anchors.fill: parent
        enabled: !share.isLoading
        contentItem: Loader { sourceComponent: root.label }
        onClicked: {
            if (share.hasItem)
                menu.visible = !menu.visible
        }
    }

    // Indeterminate: a quarter ring that turns while a file is written.
    Item {
        objectName: "shareProgress"
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: share.isLoading
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(1, 1, 1, 0.35)
        }
        Rectangle {
            width: 4
            height: 4
            radius: 2
            color: "white"
            x: parent.width / 2 - 2
            y: 0
        }
        RotationAnimation on rotation {
            running: share.isLoading
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }

    Rectangle {
        id: menu
        objectName: "shareMenu"
        visible: false
        parent: root.menuParent
        z: 10
        x: {
            const origin = root.mapToItem(parent, 0, root.height)
            return Math.max(4, Math.min(origin.x, parent ? parent.width - width - 4 : 0))
        }
        y: {
            const origin = root.mapToItem(parent, 0, root.height)
            return Math.min(origin.y + 2, parent ? parent.height - height - 4 : 0)
        }
        width: column.implicitWidth
        height: column.implicitHeight
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.72)

        Column {
            id: column
            padding: 4
            Repeater {
                model: [
                    { text: qsTr("Copy"), action: MediaShare.Action.copy },
                    { text: qsTr("Open"), action: MediaShare.Action.open },
                    { text: qsTr("Show in Folder"), action: MediaShare.Action.showInFolder },
                    { text: qsTr("E-mail"), action: MediaShare.Action.email },
                ]
                T.AbstractButton {
                    id: entry
                    required property var modelData
                    objectName: "share" + modelData.action
                    hoverEnabled: true
                    implicitWidth: Math.max(120, label.implicitWidth + 20)
                    implicitHeight: 24
                    onClicked: {
                        menu.visible = false
                        share.share(entry.modelData.action)
                    }
                    background: Rectangle {
                        radius: 5
                        color: entry.hovered ? Qt.rgba(1, 1, 1, 0.18) : "transparent"
                    }
                    contentItem: Text {
                        id: label
                        leftPadding: 10
                        text: entry.modelData.text
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: "white"
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }
}
