import QtQuick
import Brannox

// The short-video widget's web view: a widget web view whose page takes the keyboard whenever
// the view comes into a window, so that the feed keys its controller turns into navigation and
// swipes (`handlesFeedKeys`) reach it first. Loaded only through `WidgetWebEngine.viewUrl`.
WidgetWebView {
    id: root

    readonly property bool isInWindow: Window.window !== null
    function takeKeyboard() {
        if (isInWindow)
            webView.forceActiveFocus()
    }
    onIsInWindowChanged: takeKeyboard()
    Component.onCompleted: takeKeyboard()
}
