import QtQuick
import QtQuick.Window
import Brannox

// What a widget window hosts: the widget's content view filling the frame, the widget's colour
// (animated, handed to the view as `widgetColor`), and behind it the photo background or the
// automatic light or dark background. Content views declare `property BaseWidget widget` (or
// their own kind) and `property color widgetColor`.
Item {
    id: frame

    required property BaseWidget widget
    // The desktop grid's cell side and spacing, which give the frame's own size.
    property real cellSide: 155
    property real cellSpacing: 20

    property color widgetColor: modifier.color
    readonly property alias modifier: modifier
    readonly property alias content: content.item

    implicitWidth: modifier.columns * cellSide + Math.max(0, modifier.columns - 1) * cellSpacing
    implicitHeight: modifier.rows * cellSide + Math.max(0, modifier.rows - 1) * cellSpacing

    // While a frame shows it on screen, the widget is shown: models that tick or refresh do so
    // only then. A frame in a hidden window (the widgets hidden from the side panel) does not
    // count, so an alarm leaves its ring to the notification instead of ringing out of sight.
    // The frame tells the widget it now shows, and the last one when it goes.
    readonly property bool onScreen: Window.window !== null && Window.window.visible
    property BaseWidget shownWidget: null
    function followShown() {
        const shown = onScreen ? widget : null
        if (shownWidget === shown)
            return
        if (shownWidget)
            shownWidget.viewHidden()
        shownWidget = shown
        if (shown)
            shown.viewShown()
    }
    onWidgetChanged: followShown()
    onOnScreenChanged: followShown()
    Component.onCompleted: followShown()
    Component.onDestruction: if (shownWidget) shownWidget.viewHidden()

    Behavior on widgetColor {
        ColorAnimation {
            duration: frame.widget ? frame.widget.colorAnimationDuration : 1000
            easing.type: Easing.Linear
        }
    }

    WidgetModifier {
        id: modifier
        widget: frame.widget
        devicePixelRatio: frame.Screen.devicePixelRatio > 0 ? frame.Screen.devicePixelRatio : 1
    }

    AutoDarkMode {
        objectName: "autoDarkMode"
        anchors.fill: parent
        visible: !modifier.showsPhotoBackground
    }

    // Rendered in C++ at the frame's size in pixels: filled, blurred and dimmed there.
    Image {
        objectName: "photoBackground"
        anchors.fill: parent
        visible: modifier.showsPhotoBackground
        // Not before the frame has its size: the picture is rendered at it.
        source: width > 0 && height > 0 ? modifier.picture : ""
        sourceSize: Qt.size(Math.ceil(width * modifier.devicePixelRatio),
                            Math.ceil(height * modifier.devicePixelRatio))
        asynchronous: true
        fillMode: Image.Stretch
    }

    Loader {
        id: content
        anchors.fill: parent
        Component.onCompleted: {
            if (frame.widget)
                setSource(frame.widget.viewUrl,
                          { "widget": frame.widget, "widgetColor": frame.widgetColor })
        }
    }
    Binding {
        target: content.item
        property: "widgetColor"
        value: frame.widgetColor
        when: content.item !== null
    }
}
