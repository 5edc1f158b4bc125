import QtQuick
import Brannox
import Tirvelle

// Laid over the whole of a widget window, above the widget's view. While the pointer is inside
// it shows three dots in the top-right corner, in the strip above the widget; pressing them
// asks for the widget's options popover (`action`). It reports the pointer entering and leaving
// (`hover`), which drives hover focus. Clicks elsewhere go through to the widget.
//
// The window's content goes inside it (`content`), under the dots: a hovered item keeps the
// hover from the items stacked beneath it and passes it only to its ancestors, so an overlay
// laid beside the widget's view would leave the view's own hover controls hidden.
Item {
    id: cover

    default property alias content: contentLayer.data

    property BaseWidget widget
    // Space above the button: the grid style's (2.5 points under "sonoma").
    property real dotsTopPadding: 0

    // How long the dots stay after the pointer leaves; a window cut to the dots (no compositor)
    // has a gap between the card and them that the pointer must cross.
    property int leaveDelay: 0
    property bool showDots: false
    property bool dotsHovered: false
    property bool viewHovered: false
    // The button while it is shown, for anchoring the popover.
    readonly property Item dotsButton: buttonLoader.item

    // The dots were pressed: open the widget's options.
    signal action()
    // Told before `viewHovered` changes.
    signal hover(bool hovered)

    HoverHandler {
        onHoveredChanged: {
            cover.hover(hovered);
            if (hovered || cover.leaveDelay <= 0) {
                leaving.stop();
                cover.viewHovered = hovered;
            } else {
                leaving.restart();
            }
        }
    }
    Timer {
        id: leaving
        interval: cover.leaveDelay
        onTriggered: cover.viewHovered = false
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    Loader {
        id: buttonLoader
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: cover.dotsTopPadding
        active: cover.viewHovered
        sourceComponent: dots
    }

    Component {
        id: dots

        // 30 x 20 of label with 4 points on either side, all of it clickable.
        Rectangle {
            objectName: "dotsButton"
            implicitWidth: 38
            implicitHeight: 20
            color: Qt.rgba(1, 1, 1, 0.01)

            Component.onCompleted: cover.showDots = true
            Component.onDestruction: {
                cover.showDots = false;
                cover.dotsHovered = false;
            }

            Item {
                objectName: "dotsLabel"
                x: 4
                width: 30
                height: 20
                scale: cover.dotsHovered ? 1.1 : 1.0
                Behavior on scale { NumberAnimation { duration: 250 } }

                Row {
                    anchors.centerIn: parent
                    spacing: 5
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            objectName: "dot" + index
                            width: 5
                            height: 5
                            radius: 2.5
                            color: cover.dotsHovered && cover.widget ? cover.widget.color : "white"
                            opacity: cover.showDots ? 1 : 0
                            // One after the other: 0.1 s, 0.2 s and 0.3 s late.
                            Behavior on opacity {
                                SequentialAnimation {
                                    PauseAnimation { duration: 100 * (index + 1) }
                                    NumberAnimation { duration: 300; easing.type: Easing.Linear }
                                }
                            }
                            Behavior on color { ColorAnimation { duration: 250 } }
                        }
                    }
                }
            }

            HoverHandler {
                onHoveredChanged: cover.dotsHovered = hovered
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: cover.action()
            }
        }
    }
}
