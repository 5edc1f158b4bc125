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
    // The grid of C columns is centred in the scroll view.
    readonly property real gridX: Math.max(0, (width - columnCount * cellSize) / 2)

    // A new order, available size or size type moves and resizes the cells linearly over this
    // time, once the view has been laid out (its first layout is not animated).
    readonly property int animationDuration: 400
    property bool animates: false
    // True while a new shown order is being applied: what changes with it animates too.
    property bool orderChanging: false
    // The list position whose cells are drawn larger: the dragged entry's. Taken from the
    // manager once each pointer event is handled, so that it changes with the order it brings.
    property int scaledIndex: -1
    property real shownPadding: padding
    Behavior on shownPadding {
        enabled: view.animates
        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
    }

    // One row per shown entry, kept by identity (its ID and which of that ID's occurrences it
    // is) with its grid position, so that a reordered cell moves instead of being made anew.
    ListModel {
        id: cells
    }

    DraggingManager {
        id: dragging
    }

    // The entry this view last started: only its failure is told here, not other views'.
    property string launchedEntry: ""
    Connections {
        target: ApplicationLauncher
        function onLaunchFailed(id, message) {
            if (id !== view.launchedEntry)
                return
            failureNotice.show(message)
        }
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
        anchors.topMargin: view.shownPadding
        anchors.bottomMargin: view.shownPadding
        clip: true

        onWidthChanged: view.recordFrames()
        onHeightChanged: view.recordFrames()

        Flickable {
            id: grid
            objectName: "appsGrid"
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.ceil(view.shownApps.length / view.columnCount) * view.cellSize
            // Pressing and moving reorders; the wheel scrolls.
            interactive: false
            boundsBehavior: Flickable.StopAtBounds

            onContentYChanged: view.recordFrames()

            T.ScrollBar.vertical: CustomScroller {
                parent: scroll
                x: scroll.width - width
                height: scroll.height
                visible: grid.contentHeight > grid.height
                knobColor: view.isDark ? "#66FFFFFF" : "#55000000"
            }

            Repeater {
                model: cells

                delegate: Item {
                    id: cell
                    required property string entry
                    required property int position
                    readonly property int originalIndex: view.apps.indexOf(entry)
                    readonly property real rowTop: Math.floor(position / view.columnCount) * view.cellSize
                    readonly property bool inView: rowTop + view.cellSize > grid.contentY
                                                   && rowTop < grid.contentY + grid.height
                    // Icons load when their cell is first scrolled into view.
                    property bool seen: false

                    // By grid position, for tools that click it.
                    objectName: "cell" + position + "Button"
                    x: view.gridX + (position % view.columnCount) * view.cellSize
                    y: rowTop
                    width: view.cellSize
                    height: view.cellSize
                    // The dragged entry's cells are drawn 10 % larger for the whole drag.
                    scale: originalIndex >= 0 && view.scaledIndex === originalIndex ? 1.1 : 1.0

                    Behavior on x {
                        enabled: view.animates
                        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
                    }
                    Behavior on y {
                        enabled: view.animates
                        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
                    }
                    Behavior on width {
                        enabled: view.animates
                        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
                    }
                    Behavior on height {
                        enabled: view.animates
                        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
                    }
                    // Only a change that comes with a new order is animated.
                    Behavior on scale {
                        enabled: view.orderChanging
                        NumberAnimation { duration: view.animationDuration; easing.type: Easing.Linear }
                    }
                    NumberAnimation {
                        id: appear
                        target: cell
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: view.animationDuration
                        easing.type: Easing.Linear
                    }

                    onInViewChanged: if (inView) seen = true
                    Component.onCompleted: {
                        seen = inView
                        if (view.animates)
                            appear.start()
                    }

                    Loader {
                        active: cell.seen
                        anchors.centerIn: parent
                        // Drawn at the final size and scaled while the cell grows or shrinks,
                        // so the icon is not read again at every step.
                        width: view.cellSize
                        height: width
                        scale: cell.width / view.cellSize

                        sourceComponent: ApplicationIcon {
                            objectName: "appIcon"
                            applicationId: cell.entry
                        }
                    }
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
                const gridX = x - view.gridX
                const gridY = y + grid.contentY
                if (gridX < 0 || gridX >= view.columnCount * view.cellSize || gridY < 0)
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
                view.scaledIndex = dragging.draggedEntryInitialIndex
            }
            onReleased: {
                if (moved) {
                    // The shown order goes into the widget before the drag ends, so the grid
                    // never shows the order from before the drag in between.
                    if (dragging.isDragging && view.widget)
                        view.widget.apps = dragging.entries
                    dragging.dragEnded()
                    view.scaledIndex = -1
                    view.recordFrames()
                } else if (pressedEntry !== "") {
                    view.launchedEntry = pressedEntry
                    ApplicationLauncher.launch(pressedEntry)
                }
                pressedEntry = ""
                moved = false
            }
            onCanceled: {
                if (moved)
                    dragging.dragEnded()
                view.scaledIndex = -1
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
    onGridXChanged: recordFrames()
    onShownAppsChanged: updateCells()
    onWidthChanged: settle()
    onHeightChanged: settle()
    onWidgetChanged: settle()
    Component.onCompleted: {
        updateCells()
        settle()
    }
    onCellSizeChanged: recordFrames()
    onColumnCountChanged: recordFrames()

    // Each list position's frame in the scroll view, recorded while no drag is under way.
    function recordFrames() {
        dragging.setVisibleFrame(Qt.rect(0, 0, scroll.width, scroll.height))
        for (let position = 0; position < apps.length; ++position) {
            const frame = Qt.rect(gridX + (position % columnCount) * cellSize,
                                  Math.floor(position / columnCount) * cellSize - grid.contentY,
                                  cellSize, cellSize)
            dragging.setFrame(frame, apps.indexOf(apps[position]))
        }
    }

    function settle() {
        if (!animates && widget && width > 0 && height > 0)
            Qt.callLater(() => view.animates = true)
    }

    function updateCells() {
        const shown = shownApps
        const positionOf = {}
        const occurrences = {}
        const keys = []
        for (let position = 0; position < shown.length; ++position) {
            const occurrence = occurrences[shown[position]] || 0
            occurrences[shown[position]] = occurrence + 1
            const key = shown[position] + "\n" + occurrence
            keys.push(key)
            positionOf[key] = position
        }
        let changed = false
        const present = {}
        for (let row = cells.count - 1; row >= 0; --row) {
            const key = cells.get(row).key
            if (positionOf[key] === undefined) {
                cells.remove(row)
                changed = true
            } else {
                present[key] = true
                if (cells.get(row).position !== positionOf[key]) {
                    cells.setProperty(row, "position", positionOf[key])
                    changed = true
                }
            }
        }
        for (let position = 0; position < keys.length; ++position) {
            if (!present[keys[position]]) {
                cells.append({ key: keys[position], entry: shown[position], position: position })
                changed = true
            }
        }
        if (changed && animates) {
            orderChanging = true
            Qt.callLater(() => view.orderChanging = false)
        }
    }

    // A start that failed, told for a few seconds over the grid.
    FailureNotice {
        id: failureNotice
        objectName: "launchFailure"
    }
}
