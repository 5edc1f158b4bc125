import QtQuick
import Brannox

// The chat widget: the chat service's page filling the widget, out of sight while it loads.
// This window's page is its own, and goes with the view.
WidgetContentView {
    id: view

    property ChatGPTWidget widget
    property WidgetWebViewController controller: null

    // The engine is started only here, when a page is about to be shown.
    function start() {
        if (!widget || controller || !WidgetWebEngine.canRun)
            return
        controller = widget.makeWebView()
        page.setSource(WidgetWebEngine.viewUrl(), {controller: controller})
    }
    onWidgetChanged: start()
    Component.onCompleted: start()

    Loader {
        id: page
        objectName: "pageLoader"
        anchors.fill: parent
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
}
