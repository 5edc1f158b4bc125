import QtQuick
import Brannox

// Chooses one album of the picture library, or all of it ("All", null).
Item {
    id: root

    required property var access
    property color tintColor: "white"
    // The chosen album's identifier; null for the whole library.
    property var album: null
    signal albumChosen(var identifier)

    implicitWidth: access.isAuthorized ? row.implicitWidth : permission.implicitWidth
    implicitHeight: 40

    ListRow {
        id: row
        visible: root.access.isAuthorized
        width: root.width
        title: "Album"

        PopoverButton {
            id: picker
            objectName: "albumPicker"
            label: Component {
                BorderedButton {
                    enabled: false
                    text: {
                        const albums = root.access.albums
                        for (let i = 0; i < albums.length; ++i) {
                            if (albums[i].identifier === root.album)
                                return albums[i].title
                        }
                        return "All"
                    }
                }
            }
            content: Component {
                Column {
                    padding: 8
                    spacing: 4
                    Repeater {
                        model: [{ identifier: null, title: "All" }].concat(root.access.albums)
                        ColoredBorderedButton {
                            id: entry
                            required property var modelData
                            readonly property bool chosen: modelData.identifier === root.album
                            objectName: "album-" + (modelData.identifier === null
                                                    ? "all" : modelData.identifier)
                            text: modelData.title
                            tintColor: chosen ? root.tintColor : Qt.rgba(0.56, 0.56, 0.58, 0.25)
                            // Closed on the choice, as a menu is: a grid left open holds
                            // the options popover's pointer grab paused.
                            onClicked: {
                                root.albumChosen(modelData.identifier)
                                picker.dismissPopover()
                            }
                            // The pale pills of the others read in the text colour: the reversed
                            // one is meant for the tint, and would be white on light grey.
                            contentItem: Text {
                                text: entry.text
                                font: entry.font
                                color: entry.chosen ? entry.labelColor : palette.windowText
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }

    PhotoPermissionRow {
        id: permission
        visible: !root.access.isAuthorized
        width: root.width
        access: root.access
        tintColor: root.tintColor
    }
}
