import QtQuick
import Tirvelle

// What a widget window shows: the widget's view in the lower part and, over the whole window,
// the hover overlay. Without a compositing manager the card is drawn opaque and the window is
// cut to it.
Item {
    id: root

    property QtObject controller
    property QtObject widget
    property QtObject preferences
    property bool opaqueCard: false
    property url overlaySource
    readonly property real strip: 20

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
    HoverHandler {
        enabled: root.overlaySource.toString() === ""
        onHoveredChanged: root.controller.hoverChanged(hovered)
    }
    Loader {
        id: overlay
        anchors.fill: parent
        source: root.overlaySource
        onLoaded: {
            item.widget = root.widget;
            item.preferences = root.preferences;
            if (item.action !== undefined)
                item.action.connect(() => root.controller.optionsButtonPressed());
            if (item.hover !== undefined)
                item.hover.connect(hovered => root.controller.hoverChanged(hovered));
        }
    }
}
