import QtQuick
import Brannox
import Tirvelle

// A prepared picture of a kind at the preview's current size, filling the preview; nothing for
// a size without one.
Item {
    id: root

    property BaseWidget widget
    // Size name ("large") to the application's image name.
    property var images: ({})
    readonly property string imageName: widget && images[widget.sizeTypeName] !== undefined
                                        ? images[widget.sizeTypeName] : ""

    Image {
        objectName: "previewImage"
        anchors.fill: parent
        visible: root.imageName !== ""
        source: root.imageName !== "" ? AppResources.image(root.imageName) : ""
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(width, height)
        asynchronous: true
    }
}
