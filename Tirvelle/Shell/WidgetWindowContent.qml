import QtQuick
import Tirvelle

// What a widget window shows: the widget's view in the lower part and, over the whole window,
// the hover overlay. Without a compositing manager the card is drawn opaque and the window is
// cut to it.
Item {
    id: root

    property QtObject controller
    property QtObject widget
    // The grid style's raw value, kept current by the controller.
    property string screenGridStyle: ""
    property bool opaqueCard: false
    readonly property real strip: 20
    readonly property Item dotsButton: overlay.dotsButton

    function adopt(item) {
        item.parent = host;
        item.anchors.fill = host;
    }

    Rectangle {
        visible: root.opaqueCard
        y: root.strip
        width: root.width
        height: root.height - root.strip
        radius: 21
        color: "#2c2c2e"
        antialiasing: true
    }
    Item {
        id: host
        objectName: "widgetHost"
        y: root.strip
        width: root.width
        height: root.height - root.strip
    }
    CoverContextView {
        id: overlay
        objectName: "coverContextView"
        anchors.fill: parent
        widget: root.widget
        screenGridStyle: root.screenGridStyle
        onAction: root.controller.optionsButtonPressed()
        onHover: hovered => root.controller.hoverChanged(hovered)
    }
}
