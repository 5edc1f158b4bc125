import QtQuick
import QtWebEngine
import Brannox

// One web widget's page, driven by its `WidgetWebViewController`: the page, the state view
// that takes its place ("No internet connection", "No server found"), and pop-ups over it.
// The page runs on the safe side: schemes the engine does not handle itself are refused,
// permission requests (camera, microphone, location, notifications, screen capture) are
// denied, certificate errors are never accepted, and a right click never reaches the page.
Item {
    id: root

    required property WidgetWebViewController controller
    readonly property alias webView: page
    // What pop-ups of this page are made with.
    readonly property Component popupComponent: popup

    // The settings every page of a web widget shares, pop-ups included.
    function secure(view) {
        view.settings.unknownUrlSchemePolicy = WebEngineSettings.DisallowUnknownUrlSchemes
        view.settings.showScrollBars = false
        view.settings.screenCaptureEnabled = false
        view.settings.allowRunningInsecureContent = false
        view.settings.allowGeolocationOnInsecureOrigins = false
        view.settings.localContentCanAccessFileUrls = false
        view.settings.localContentCanAccessRemoteUrls = false
    }

    WebEngineView {
        id: page
        objectName: "page"
        anchors.fill: parent
        visible: root.controller.isPageVisible
        profile: WidgetWebEngine.profile(root.controller.profileName)
        Component.onCompleted: {
            root.secure(page)
            if (root.controller.userAgent !== "" && page.profile)
                page.profile.httpUserAgent = root.controller.userAgent
            // At each document's start, in the main frame only, in the page's own world (the
            // scripts read what the page's scripts keep on its elements); in the given order.
            for (const given of root.controller.userScripts) {
                const script = WebEngine.script()
                script.name = given.name
                script.sourceCode = given.source
                script.injectionPoint = WebEngineScript.DocumentCreation
                script.worldId = WebEngineScript.MainWorld
                script.runsOnSubFrames = false
                page.userScripts.insert(script)
            }
        }

        onUrlChanged: root.controller.reportUrl(url)
        onCanGoBackChanged: root.controller.reportHistory(canGoBack, canGoForward)
        onCanGoForwardChanged: root.controller.reportHistory(canGoBack, canGoForward)
        onLoadingChanged: function(info) {
            root.controller.reportLoading(loading)
            if (info.status === WebEngineView.LoadStartedStatus)
                root.controller.reportNavigationStarted()
            else if (info.status === WebEngineView.LoadSucceededStatus)
                root.controller.reportNavigationFinished()
            else
                root.controller.reportNavigationFailed()
        }
        onNavigationRequested: function(request) {
            if (root.controller.takesNavigation(request.url))
                request.reject()
        }
        onFeaturePermissionRequested: function(origin, feature) {
            page.grantFeaturePermission(origin, feature, false)
        }
        onCertificateError: function(error) { error.rejectCertificate() }
        onContextMenuRequested: function(request) { request.accepted = true }
        onFileSystemAccessRequested: function(request) { request.reject() }
        onRegisterProtocolHandlerRequested: function(request) { request.reject() }
        onQuotaRequested: function(request) { request.reject() }
        onSelectClientCertificate: function(selection) { selection.selectNone() }
        onNewWindowRequested: function(request) {
            const view = popup.createObject(root, {profile: page.profile})
            request.openIn(view)
        }
        // A page can close only a window its own script opened; this one stays.
        onWindowCloseRequested: {}
    }

    Connections {
        target: root.controller
        function onLoadRequested(url) { page.url = url }
        function onGoBackRequested() { page.goBack() }
        function onGoForwardRequested() { page.goForward() }
        function onScriptRequested(source, id) {
            page.runJavaScript(source, function(result) {
                root.controller.reportScriptResult(id, result)
            })
        }
    }

    // A page opened as a new window: over its opener, gone when it closes itself; its own
    // navigations count for the "No server found" check like the page's.
    Component {
        id: popup

        WebEngineView {
            id: popupView
            anchors.fill: parent
            Component.onCompleted: root.secure(popupView)
            onLoadingChanged: function(info) {
                if (info.status === WebEngineView.LoadStartedStatus)
                    root.controller.reportNavigationStarted()
                    else if (info.status === WebEngineView.LoadSucceededStatus)
                    root.controller.reportNavigationFinished()
            }
            onNavigationRequested: function(request) {
                if (root.controller.takesNavigation(request.url))
                    request.reject()
            }
            onFeaturePermissionRequested: function(origin, feature) {
                popupView.grantFeaturePermission(origin, feature, false)
            }
            onCertificateError: function(error) { error.rejectCertificate() }
            onContextMenuRequested: function(request) { request.accepted = true }
            onFileSystemAccessRequested: function(request) { request.reject() }
            onRegisterProtocolHandlerRequested: function(request) { request.reject() }
            onQuotaRequested: function(request) { request.reject() }
            onSelectClientCertificate: function(selection) { selection.selectNone() }
            onNewWindowRequested: function(request) { request.openIn(popupView) }
            onWindowCloseRequested: popupView.destroy()
        }
    }

    EmptyStateView {
        objectName: "overlay"
        anchors.centerIn: parent
        visible: root.controller.isOverlayShown
        image: root.controller.overlayImage
        text: root.controller.overlayText
    }

    // A right click stays with the widget.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
    }

    Component.onCompleted: root.controller.attach(page)
    Component.onDestruction: root.controller.detach()
}
