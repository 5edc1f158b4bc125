import QtQuick
import QtQuick.Templates as T
import Brannox

// The shortcuts as a grid of icons: a click starts the application, a press dragged 10 points
// moves it, the others making room, and the new order is written into the widget when the drag
// ends. The grid's rows that fit set the padding above and below it.
WidgetContentView {
    id: view

    property AppsWidget widget

    readonly property real cellSize: widget ? widget.imageSize : 59
    readonly property int columnCount: widget ? widget.columnCount : 2
    readonly property var apps: widget ? widget.apps : []
    readonly property var shownApps: dragging.isDragging ? dragging.entries : apps
    readonly property real padding: widget ? widget.verticalPadding(height) : 0
    readonly property alias dragging: dragging

    DraggingManager {
        id: dragging
    }

    // What the grid shows and keeps, and its rows and padding, as texts for tools and tests.
    Item {
        objectName: "shownOrder"
        property string text: view.shownApps.join(",")
    }
    Item {
        objectName: "storedOrder"
        property string text: view.apps.join(",")
    }
    Item {
        objectName: "gridLayout"
        property string text: view.height + " " + (view.widget ? view.widget.rowsThatFit(view.height) : 0)
                              + " " + view.padding
    }

    // The scroll view's own coordinates are where frames and drag locations are measured.
    Item {
        id: scroll
        objectName: "appsScroll"
        anchors.fill: parent
        anchors.topMargin: view.padding
        anchors.bottomMargin: view.padding
        clip: true

        onWidthChanged: view.recordFrames()
        onHeightChanged: view.recordFrames()

        GridView {
            id: grid
            objectName: "appsGrid"
            x: Math.max(0, (scroll.width - width) / 2)
            width: view.columnCount * view.cellSize
            height: scroll.height
            cellWidth: view.cellSize
            cellHeight: view.cellSize
            // Pressing and moving reorders; the wheel scrolls.
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            model: view.shownApps

            onContentYChanged: view.recordFrames()
            onXChanged: view.recordFrames()

            T.ScrollBar.vertical: CustomScroller {
                parent: scroll
                x: scroll.width - width
                height: scroll.height
                visible: grid.contentHeight > grid.height
                knobColor: view.isDark ? "#66FFFFFF" : "#55000000"
            }

            delegate: Item {
                id: cell
                required property string modelData
                required property int index
                readonly property int originalIndex: view.apps.indexOf(modelData)

                // By grid position, for tools that click it.
                objectName: "cell" + index + "Button"
                width: view.cellSize
                height: view.cellSize

                ApplicationIcon {
                    objectName: "appIcon"
                    anchors.fill: parent
                    anchors.margins: Math.round(view.cellSize * 0.1)
                    applicationId: cell.modelData
                    scale: cell.originalIndex >= 0
                           && dragging.draggedEntryInitialIndex === cell.originalIndex ? 1.1 : 1.0
                }
            }
        }

        MouseArea {
            id: pointer
            objectName: "appsPointer"
            anchors.fill: parent

            property string pressedEntry: ""
            property point pressPoint
            property bool moved: false

            function entryAt(x, y) {
                const gridX = x - grid.x
                const gridY = y + grid.contentY
                if (gridX < 0 || gridX >= grid.width || gridY < 0)
                    return ""
                const position = Math.floor(gridY / view.cellSize) * view.columnCount
                               + Math.floor(gridX / view.cellSize)
                return position < view.shownApps.length ? view.shownApps[position] : ""
            }

            onPressed: mouse => {
                pressedEntry = entryAt(mouse.x, mouse.y)
                // Outside the icons the press is the window's (moving it, its options).
                mouse.accepted = pressedEntry !== ""
                pressPoint = Qt.point(mouse.x, mouse.y)
                moved = false
            }
            onPositionChanged: mouse => {
                if (!moved && Math.hypot(mouse.x - pressPoint.x, mouse.y - pressPoint.y) < 10)
                    return
                moved = true
                dragging.dragChanged(pressedEntry, view.apps, Qt.point(mouse.x, mouse.y))
            }
            onReleased: {
                if (moved) {
                    const order = dragging.dragEnded()
                    if (order !== undefined && view.widget)
                        view.widget.apps = order
                    view.recordFrames()
                } else if (pressedEntry !== "") {
                    ApplicationLauncher.launch(pressedEntry)
                }
                pressedEntry = ""
                moved = false
            }
            onCanceled: {
                if (moved)
                    dragging.dragEnded()
                pressedEntry = ""
                moved = false
            }
            onWheel: wheel => {
                grid.contentY = Math.max(0, Math.min(grid.contentHeight - grid.height,
                                                     grid.contentY - wheel.angleDelta.y / 2))
            }
        }
    }

    onAppsChanged: recordFrames()
    onCellSizeChanged: recordFrames()
    onColumnCountChanged: recordFrames()

    // Each list position's frame in the scroll view, recorded while no drag is under way.
    function recordFrames() {
        dragging.setVisibleFrame(Qt.rect(0, 0, scroll.width, scroll.height))
        for (let position = 0; position < apps.length; ++position) {
            const frame = Qt.rect(grid.x + (position % columnCount) * cellSize,
                                  Math.floor(position / columnCount) * cellSize - grid.contentY,
                                  cellSize, cellSize)
            dragging.setFrame(frame, apps.indexOf(apps[position]))
        }
    }
}
