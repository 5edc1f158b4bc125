import QtQuick
import Tirvelle

// What a widget window shows: the widget's view in the lower part and, over the whole window,
// the hover overlay. Without a compositing manager the card is drawn opaque and the window is
// cut to it. Plain items only: every widget window loads this.
WidgetWindowLayout {
    id: root

    widgetHost: host
    dotsButton: overlay.dotsButton

    Rectangle {
        visible: root.opaqueCard
        y: root.strip
        width: root.width
        height: root.height - root.strip
        radius: root.cardRadius
        color: root.opaqueCardColor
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
        dotsTopPadding: root.dotsTopPadding
        onAction: root.controller.optionsButtonPressed()
        onHover: hovered => root.controller.hoverChanged(hovered)
    }
}
