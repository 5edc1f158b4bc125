import QtQuick
import Brannox
import Tirvelle

// One kind of the gallery: its name and description, its size chips, and a scaled preview.
// A click on the preview adds a widget of that kind and size (clicks closer than half a second
// count once); dragging the preview out of the panel puts the widget where it is dropped.
Rectangle {
    id: root

    required property BaseWidget widget
    required property MenuContext menu
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    // What the kind's row shows instead of its live view, if anything.
    readonly property var images: menu.previewImages(widget)
    readonly property var movies: menu.previewMovies(widget)
    readonly property real fullWidth: widget.columns * menu.gridCellSize
                                      + (widget.columns - 1) * menu.gridSpacing
    readonly property real fullHeight: widget.rows * menu.gridCellSize
                                       + (widget.rows - 1) * menu.gridSpacing
    // The two largest sizes are shown at less than half their size.
    readonly property real previewScale:
        widget.sizeType === Brannox.WidgetSizeType.xLarge
        || widget.sizeType === Brannox.WidgetSizeType.xLandscapeLarge ? 1 / 2.1 : 1
    readonly property real previewWidth: fullWidth * previewScale
    readonly property real previewHeight: fullHeight * previewScale
    property bool isHovered: previewArea.containsMouse && !previewArea.dragging

    height: column.implicitHeight
    radius: 10
    color: Qt.alpha(AppResources.color("TextReversed", isDark), 0.25)
    antialiasing: true

    Behavior on height { NumberAnimation { duration: 250 } }

    TapDebounce {
        id: debounce
    }

    Column {
        id: column
        width: root.width

        Column {
            x: 24
            width: parent.width - 48
            topPadding: 24
            spacing: 6

            Text {
                objectName: "title"
                width: parent.width
                text: root.widget.title
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 16
                font.bold: true
                color: palette.windowText
            }
            Text {
                objectName: "subtitle"
                width: parent.width
                text: qsTr(root.widget.subtitle)
                // Descriptions may carry a Markdown link (the weather's attribution).
                textFormat: Text.MarkdownText
                wrapMode: Text.Wrap
                onLinkActivated: link => root.menu.openLink(link)

                HoverHandler {
                    cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
                font.family: Fonts.system
                font.pixelSize: 15
                color: Qt.alpha(palette.windowText, 0.5)
            }
        }
        Item {
            width: parent.width
            height: 44

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                spacing: 12

                Repeater {
                    model: root.menu.sizeTypes(root.widget)

                    RoundButtonStyle {
                        required property var modelData
                        objectName: "size-" + modelData.name
                        width: 24
                        height: 24
                        isSelected: root.widget.sizeType === modelData.value
                        color: isSelected ? AppResources.color("Text", root.isDark) : "gray"
                        text: modelData.label

                        TapHandler {
                            onTapped: root.menu.chooseSize(root.widget, parent.modelData.value)
                        }
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: root.previewHeight + 40

            Item {
                id: preview
                objectName: "preview"
                anchors.centerIn: parent
                width: root.previewWidth
                height: root.previewHeight
                scale: root.isHovered ? 1.05 : 1

                Behavior on scale { NumberAnimation { duration: 100 } }

                // The widget at its full window size, scaled into the preview.
                Item {
                    anchors.centerIn: parent
                    width: root.fullWidth
                    height: root.fullHeight
                    scale: root.previewScale

                    Rectangle {
                        anchors.fill: parent
                        radius: 21
                        antialiasing: true
                        color: root.menu.translucent ? Qt.alpha(root.isDark ? "#282828" : "#F0F0F0", 0.82)
                                                     : (root.isDark ? "#3A3A3A" : "#FFFFFF")
                    }
                    KeyWindowModifier {
                        anchors.fill: parent
                        windowFocusState: WindowFocusStatus {}

                        Loader {
                            anchors.fill: parent
                            sourceComponent: root.movies ? videoPreview
                                             : root.images ? imagePreview : widgetPreview
                        }
                    }
                }

                // The add badge over the top-left corner.
                Rectangle {
                    x: -4
                    y: -4
                    width: plus.implicitWidth + 8
                    height: width
                    radius: width / 2
                    color: "#34C759"
                    opacity: root.isHovered ? 1 : 0

                    SymbolImage {
                        id: plus
                        anchors.centerIn: parent
                        name: "plus"
                        size: 12
                        color: "white"
                    }
                }

                // Takes every press, so the preview's own controls never act in the gallery.
                MouseArea {
                    id: previewArea
                    objectName: "previewArea"
                    property bool dragging: false
                    property point pressPoint

                    anchors.fill: parent
                    hoverEnabled: true
                    // A press on a preview starts a widget's drag, whichever way it first
                    // goes: the gallery must not take it over as a scroll.
                    preventStealing: true
                    cursorShape: dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor
                    onPressed: mouse => {
                        pressPoint = Qt.point(mouse.x, mouse.y)
                        dragging = false
                    }
                    onPositionChanged: mouse => {
                        if (pressed && !dragging
                                && Math.hypot(mouse.x - pressPoint.x, mouse.y - pressPoint.y) > 8)
                            dragging = true
                    }
                    onReleased: mouse => {
                        if (!dragging)
                            return
                        dragging = false
                        const inWindow = mapToItem(null, mouse.x, mouse.y)
                        const window = root.Window.window
                        if (window && (inWindow.x < 0 || inWindow.y < 0
                                       || inWindow.x >= window.width || inWindow.y >= window.height))
                            root.menu.dropWidget(root.widget, Qt.point(pressPoint.x / width,
                                                                       pressPoint.y / height))
                    }
                    // A double click is one add. Qt tells it by the events' own times, so its
                    // second click counts as part of it even when it waited while the first
                    // add held the event loop (the web engine starts after the new window's
                    // first frame, past the debounce's reach).
                    onDoubleClicked: mouse => mouse.accepted = true
                    onClicked: {
                        if (!debounce.accept())
                            return
                        const topLeft = mapToGlobal(0, 0)
                        root.menu.addWidget(root.widget, Qt.rect(topLeft.x, topLeft.y,
                                                                 width, height))
                        debounce.handled()
                    }
                }
            }
        }
    }

    Component {
        id: widgetPreview
        WidgetPreviewHost {
            widget: root.widget
        }
    }
    Component {
        id: imagePreview
        ImagePreviewView {
            widget: root.widget
            images: root.images
        }
    }
    Component {
        id: videoPreview
        // Made from its file, so the multimedia module loads with the first video preview.
        Loader {
            // The preview draws through the player module, which must be loaded first.
            source: MediaPlayerModule.load() ? Qt.resolvedUrl("VideoPreviewView.qml") : ""
            onLoaded: {
                item.widget = root.widget
                item.videos = root.movies
                item.playing = Qt.binding(() => !root.menu.menuVisibility.isHidden)
            }
        }
    }
}
