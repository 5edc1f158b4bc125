import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The background rows of the default sections: the kind of photo behind the widget, the row
// that chooses it, and for library photos the overlay and blur switches. Edits go straight
// into the widget's window.
Item {
    id: root

    // The widget model whose window background this row edits.
    property var widget

    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight

    BackgroundPhotoRowModel {
        id: rowModel
        widget: root.widget
        onSourceTypeChanged: {
            if (sourceType !== "None")
                access.refresh()
        }
    }

    PhotoLibraryAccess { id: access }

    Column {
        id: rows
        width: root.width

        Item {
            width: parent.width
            height: segments.beside ? header.height : header.height * 2

            ListRow {
                id: header
                width: parent.width
                title: "Background"
            }
            TextMetrics {
                id: titleMetrics
                font.family: Fonts.system
                font.pixelSize: 15
                text: "Background"
            }
            Row {
                id: segments
                objectName: "segments"
                // Beside the title when they fit there, else on a line of their own under it.
                readonly property bool beside: 16 + titleMetrics.advanceWidth + 8 + implicitWidth
                                               + 16 <= header.width
                x: beside ? header.width - 16 - width : 16
                y: (header.optionsRowHeight - height) / 2 + (beside ? 0 : header.optionsRowHeight)
                spacing: 0
                Repeater {
                    // "Album" is never offered, only shown while the window holds an album.
                    model: rowModel.sourceType === "Album" ? rowModel.sourceTypes.concat(["Album"])
                                                        : rowModel.sourceTypes
                    T.AbstractButton {
                        id: segment
                        required property string modelData
                        readonly property bool selected: rowModel.sourceType === modelData
                        objectName: "segment" + modelData
                        implicitWidth: label.implicitWidth + 16
                        implicitHeight: 22
                        onClicked: rowModel.sourceType = segment.modelData
                        background: Rectangle {
                            radius: 5
                            color: segment.selected ? root.widget ? root.widget.color : palette.highlight
                                                    : Qt.rgba(0.56, 0.56, 0.58, 0.2)
                        }
                        contentItem: Text {
                            id: label
                            text: segment.modelData
                            textFormat: Text.PlainText
                            font.family: Fonts.system
                            font.pixelSize: 13
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: segment.selected ? "white" : palette.windowText
                        }
                    }
                }
            }
        }

        FileSourceRow {
            visible: rowModel.sourceType === "File"
            width: parent.width
            onSourceChosen: (filesSource) => rowModel.chooseFiles(filesSource)
        }

        ListSeparator {
            visible: rowModel.sourceType === "Photo" || rowModel.sourceType === "Album"
            leftPadding: 16
        }

        AlbumSourceRow {
            visible: rowModel.sourceType === "Album"
            width: parent.width
            access: access
            tintColor: root.widget ? root.widget.color : "white"
            album: rowModel.albumIdentifier
            onAlbumChosen: (identifier) => rowModel.albumIdentifier = identifier
        }

        PhotoSourceRow {
            visible: rowModel.sourceType === "Photo"
            width: parent.width
            access: access
            tintColor: root.widget ? root.widget.color : "white"
            isVideo: false
            onDataLoaded: (data) => rowModel.choosePhotoData(data)
        }

        ListSeparator {
            visible: rowModel.sourceType === "Photo" || rowModel.sourceType === "Album"
            leftPadding: 16
        }

        BackgroundPhotoParametersRow {
            visible: rowModel.sourceType === "Photo" || rowModel.sourceType === "Album"
            width: parent.width
            rowModel: rowModel
        }
    }
}
