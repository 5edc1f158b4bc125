import QtQuick
import Brannox
import Tirvelle

// What a widget window shows: the widget's view in the lower part, on the menu material and
// handed its window's focus status, inside the hover overlay that spans the whole window (so
// that the view is hovered along with it). The window
// is cut to the card's rounded corners (and the dots while they show); without a compositing
// manager the card is drawn opaque.
WidgetWindowLayout {
    id: root

    // Whether this window is the key window, for the views inside (made by the controller).
    property WindowFocusStatus focusStatus

    widgetHost: host
    dotsButton: overlay.dotsButton

    CoverContextView {
        id: overlay
        objectName: "coverContextView"
        anchors.fill: parent
        widget: root.widget
        dotsTopPadding: root.dotsTopPadding
        leaveDelay: root.opaqueCard ? 300 : 0
        onAction: root.controller.optionsButtonPressed()
        onHover: hovered => root.controller.hoverChanged(hovered)

        // Only the card that shows: the software scene graph keeps an image of the corners of
        // every rounded rectangle, hidden or not.
        Loader {
            y: root.strip
            width: root.width
            height: root.height - root.strip
            sourceComponent: root.opaqueCard ? opaqueCard : cardMaterial
        }
        Component {
            id: opaqueCard

            Rectangle {
                radius: root.cardRadius
                color: root.opaqueCardColor
                antialiasing: true
            }
        }
        Component {
            id: cardMaterial

            VisualEffectView {
                objectName: "cardMaterial"
                material: VisualEffectView.Menu
                radius: root.cardRadius
                antialiasing: true
            }
        }
        KeyWindowModifier {
            objectName: "keyWindowModifier"
            windowFocusState: root.focusStatus
            y: root.strip
            width: root.width
            height: root.height - root.strip

            Item {
                id: host
                objectName: "widgetHost"
                anchors.fill: parent
            }
        }
    }
}
