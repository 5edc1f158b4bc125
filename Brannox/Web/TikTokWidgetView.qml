import QtQuick
import QtQuick.Controls
import Brannox

// The short-video widget: the feed on black below a slim toolbar that fades in while the
// pointer is over the widget (and keeps its room when it is out of sight). The toolbar moves
// the feed in every window, goes back and forward, and switches autoscroll and sound.
WidgetContentView {
    id: view

    property TikTokWidget widget
    readonly property TikTokWidgetViewModel viewModel: widget ? widget.viewModel : null
    property WidgetWebViewController controller: null
    readonly property bool isHovered: hover.hovered

    // Until the page's view is made: the first start of the engine takes seconds.
    property bool isStarting: false

    // The engine is started only here, when a page is about to be shown, once the window shows
    // (with a spinner).
    function start() {
        if (!viewModel || controller || isStarting || !WidgetWebEngine.canRun)
            return
        isStarting = true
        WidgetWebEngine.afterFirstFrame(view, function() {
            view.isStarting = false
            if (!view.viewModel || view.controller)
                return
            view.controller = view.viewModel.makeWebView()
            page.setSource(WidgetWebEngine.viewUrl("TikTokWebView"), {controller: view.controller})
        })
    }
    onViewModelChanged: start()
    Component.onCompleted: start()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: toolbar
        objectName: "toolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(leading.implicitHeight, trailing.implicitHeight) + 2 * 2
        opacity: view.isHovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        Row {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 15
            anchors.verticalCenter: parent.verticalCenter

            TikTokToolbarButton {
                objectName: "previousButton"
                symbol: "chevron.up"
                onClicked: view.viewModel.swipePreviousVideo()
            }
            TikTokToolbarButton {
                objectName: "nextButton"
                symbol: "chevron.down"
                onClicked: view.viewModel.swipeNextVideo()
            }
            TikTokToolbarButton {
                objectName: "backButton"
                symbol: "chevron.left"
                enabled: view.viewModel !== null && view.viewModel.canGoBack
                onClicked: view.viewModel.goBackAll()
            }
            TikTokToolbarButton {
                objectName: "forwardButton"
                symbol: "chevron.right"
                enabled: view.viewModel !== null && view.viewModel.canGoForward
                onClicked: view.viewModel.goForwardAll()
            }
        }

        // The drag handle's dots, in white (its picture is drawn black).
        Grid {
            objectName: "dragger"
            anchors.centerIn: parent
            columns: 2
            spacing: 3
            Repeater {
                model: 6
                Rectangle { width: 3; height: 3; radius: 1.5; color: "white" }
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter

            TikTokToolbarButton {
                objectName: "autoscrollButton"
                symbol: view.widget && view.widget.isAutoscrollEnabled ? "autostartstop"
                                                                       : "autostartstop.slash"
                onClicked: view.widget.isAutoscrollEnabled = !view.widget.isAutoscrollEnabled
            }
            TikTokToolbarButton {
                objectName: "soundButton"
                symbol: view.widget && view.widget.isSoundEnabled ? "speaker" : "speaker.slash"
                onClicked: view.widget.isSoundEnabled = !view.widget.isSoundEnabled
            }
        }
    }

    // The page reaches a point past its slot on every side, clipped.
    Item {
        id: slot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        clip: true

        Loader {
            id: page
            objectName: "pageLoader"
            anchors.fill: parent
            anchors.margins: -1
            // Each appearance loads the start page anew; the page takes the keyboard itself.
            onLoaded: view.controller.load(view.viewModel.startPage)
        }
    }

    EmptyStateView {
        objectName: "noEngine"
        anchors.centerIn: slot
        visible: !WidgetWebEngine.canRun
        image: "square.stack.3d.up.trianglebadge.exclamationmark"
        text: qsTr("No web pages as root")
    }

    HoverHandler { id: hover }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: slot
        running: view.isStarting
        visible: running
        palette.dark: "#FFFFFF"
    }
}
