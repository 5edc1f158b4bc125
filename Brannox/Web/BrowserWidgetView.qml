import QtQuick
import QtQuick.Controls
import Brannox

// The browser widget: the page filling the widget, a spinner while it loads, and the toolbar
// along the bottom while the pointer is over the widget and the toolbar is on. This window's
// page is its own web view, listed with the widget's view model until the view goes.
WidgetContentView {
    id: view

    property BrowserWidget widget
    readonly property BrowserWidgetViewModel viewModel: widget ? widget.viewModel : null
    property WidgetWebViewController controller: null
    readonly property bool isHovered: hover.hovered
    readonly property bool showsToolbar: isHovered && widget !== null && widget.showToolbar

    // Until the page's view is made: the first start of the engine takes seconds.
    property bool isStarting: false

    // The engine is started only here, when a page is about to be shown, once the window shows
    // (with the spinner).
    onViewModelChanged: {
        if (!viewModel || controller || isStarting || !WidgetWebEngine.canRun)
            return
        isStarting = true
        WidgetWebEngine.afterFirstFrame(view, function() {
            view.isStarting = false
            if (!view.viewModel || view.controller)
                return
            view.controller = view.viewModel.makeWebView()
            page.setSource(WidgetWebEngine.viewUrl(), {controller: view.controller})
        })
    }

    Loader {
        id: page
        objectName: "pageLoader"
        anchors.fill: parent
        anchors.margins: WidgetWebEngine.pageFrame
        // Every window of the widget loads the widget's page when one appears.
        onLoaded: view.viewModel.viewAppeared()
    }

    EmptyStateView {
        objectName: "noEngine"
        anchors.centerIn: parent
        visible: !WidgetWebEngine.canRun
        image: "square.stack.3d.up.trianglebadge.exclamationmark"
        text: qsTr("No web pages as root")
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: view.isStarting || (view.viewModel !== null && view.viewModel.isLoading)
        visible: running
        palette.dark: "#FFFFFF"
    }

    HoverHandler { id: hover }

    Item {
        id: toolbarSlot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: toolbar.height
        clip: true

        VisualEffectView {
            id: toolbar
            objectName: "toolbar"
            width: parent.width
            height: controls.implicitHeight + 24
            material: VisualEffectView.UnderPageBackground
            y: view.showsToolbar ? 0 : height
            visible: y < height
            Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

            BrowserControlView {
                id: controls
                x: 12
                y: 12
                width: parent.width - 24
                viewModel: view.viewModel
            }
        }
    }
}
