import QtQuick
import Brannox

// A picture from a web address (`url`), through the process's URL cache. `content` is shown in
// every phase and reads `phase`, `image` and `errorString` of this item; with a `placeholder`,
// `content` shows only the loaded picture and the placeholder stands in while there is none
// (empty and failure). Without either, the picture is drawn to fit. A change of phase after the
// first frame fades the new content in.
Item {
    id: root

    property url url
    property Component content
    property Component placeholder
    property alias maximumBytes: loader.maximumBytes
    readonly property int phase: loader.phase
    readonly property var image: loader.image
    readonly property string errorString: loader.errorString
    property bool _shown: false

    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : 0
    Component.onCompleted: _shown = true

    CachedImageLoader {
        id: loader
        url: root.url
        onPhaseChanged: if (root._shown) fade.restart()
    }

    Component {
        id: picture
        StaticImage { image: root.image }
    }

    Loader {
        id: shown
        anchors.fill: parent
        sourceComponent: root.placeholder && loader.phase !== CachedImageLoader.Success
                         ? root.placeholder : (root.content ? root.content : picture)
    }

    NumberAnimation {
        id: fade
        target: shown
        property: "opacity"
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.InOutQuad
    }
}
