import QtQuick
import QtQuick.Controls
import Brannox

// A notification card: the application's content with a plain close button over its
// top-trailing corner, which leaves the content's layout alone.
WidgetContentView {
    id: root

    property NotificationWidget widget

    Loader {
        objectName: "content"
        anchors.fill: parent
        sourceComponent: root.widget ? root.widget.content : null
        // Content that answers through its card declares a `card` property.
        onLoaded: if (item.hasOwnProperty("card")) item.card = root.widget
    }

    AbstractButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        padding: 10
        contentItem: SymbolImage {
            name: "xmark"
            size: 22 // the title-2 text style
        }
        // The card may be gone by the time of the click; then there is nothing to close.
        onClicked: if (root.widget) root.widget.close()
    }
}
