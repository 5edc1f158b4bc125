import QtQuick
import Brannox

// The video widget. Its player lives in the media player module, loaded with the first video
// widget, so a process without one never maps the multimedia stack: this view loads the module
// and then its content by address. Over it, the permission prompt.
WidgetContentView {
    id: view

    objectName: "videoWidgetView"

    property VideoWidget widget
    readonly property bool canPlay: MediaPlayerModule.load()
    readonly property Item content: contentLoader.item

    Loader {
        id: contentLoader
        objectName: "videoContent"
        anchors.fill: parent
        source: view.canPlay ? "qrc:/qt/qml/Brannox/Media/Player/VideoWidgetContent.qml" : ""
        onLoaded: {
            item.widget = Qt.binding(() => view.widget)
            item.widgetColor = Qt.binding(() => view.widgetColor)
            item.menuParent = view
        }
    }

    // Made only while it shows, as the photos view's.
    Loader {
        anchors.fill: parent
        active: view.widget ? !view.widget.isAuthorized && !view.widget.isPreview : false
        sourceComponent: LibraryPermissionPrompt {
            widget: view.widget
            widgetColor: view.widgetColor
            textColor: view.textColor
        }
    }
}
