import QtQuick
import Brannox

// Chooses one photo (or video) of the picture library; the picked item arrives as data.
Item {
    id: root

    required property var access
    property color tintColor: "white"
    property bool isVideo: false
    signal dataLoaded(var data)

    implicitWidth: access.isAuthorized ? row.implicitWidth : permission.implicitWidth
    implicitHeight: 40

    ListRow {
        id: row
        visible: root.access.isAuthorized
        width: root.width
        title: root.isVideo ? "Video" : "Photo"

        PhotoPicker {
            isVideo: root.isVideo
            onDataLoaded: (data) => root.dataLoaded(data)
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
