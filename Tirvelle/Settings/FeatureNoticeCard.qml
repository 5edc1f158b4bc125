import QtQuick
import Brannox
import Tirvelle

// The notice window's content: the card at its frame's size on a translucent HUD backdrop with
// 21-point corners, and a close button at the top-right corner that closes the window.
Item {
    id: root

    property real frameWidth: 344
    property real frameHeight: 164

    // Called on the card itself: the attached dismissal needs an item of the window.
    function dismiss() {
        ModalWindow.modalDismiss()
    }

    implicitWidth: frameWidth
    implicitHeight: frameHeight

    VisualEffectView {
        anchors.fill: parent
        material: VisualEffectView.HudWindow
        radius: 21
    }
    FeatureView {
        anchors.fill: parent
    }
    SymbolImage {
        objectName: "closeButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        name: "xmark"
        size: 22
        TapHandler { onTapped: root.dismiss() }
    }
}
