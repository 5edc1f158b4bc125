import QtQuick
import QtQuick.Window
import Brannox

// The controls gallery: every shared control, light on the left and dark on the right.
Window {
    id: window

    readonly property WindowFocusStatus focusStatus: WindowFocusStatus { window: window }
    function showToast() {
        light.showToast()
    }

    title: "Controls gallery"
    color: "#808080"
    width: row.implicitWidth
    height: row.implicitHeight

    Row {
        id: row
        GalleryPane { id: light; title: "Light"; focusStatus: window.focusStatus }
        GalleryPane { id: dark; title: "Dark"; dark: true; focusStatus: window.focusStatus }
    }
}
