import QtQuick
import QtQuick.Controls
import Brannox

// The chat widget: the chat service's page filling the widget, out of sight while it loads.
// This window's page is its own, and goes with the view.
WidgetContentView {
    id: view

    property ChatGPTWidget widget
    property WidgetWebViewController controller: null

    // Until the page's view is made: the first start of the engine takes seconds.
    property bool isStarting: false

    // The engine is started only here, when a page is about to be shown, once the window shows
    // (with a spinner).
    function start() {
        if (!widget || controller || isStarting || !WidgetWebEngine.canRun)
            return
        isStarting = true
        WidgetWebEngine.afterFirstFrame(view, function() {
            view.isStarting = false
            if (!view.widget || view.controller)
                return
            view.controller = view.widget.makeWebView()
            page.setSource(WidgetWebEngine.viewUrl(), {controller: view.controller})
        })
    }
    onWidgetChanged: start()
    Component.onCompleted: start()

    Loader {
        id: page
        objectName: "pageLoader"
        anchors.fill: parent
        anchors.margins: WidgetWebEngine.pageFrame
        // Each appearance loads the start page anew.
        onLoaded: view.controller.load(view.widget.startPage)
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
        running: view.isStarting
        visible: running
        palette.dark: "#808080"
    }
}
