import QtQuick
import Brannox

// A weather icon that is still or plays: the still first frame is a picture, so an icon that
// does not animate holds no player and no drawn frames; the player is loaded while it animates. A
// change of `isAnimated` makes the shown item anew, so the animation starts from its first
// frame. An icon that plays once goes back to its still picture when it ends (the animations
// end where they begin): nothing is left running, and nothing wakes, until it plays again.
Item {
    id: icon

    // An icon name of the condition table; empty or unknown draws nothing.
    property string name
    property bool isAnimated: false
    property bool loops: false
    property bool shadowed: false

    property bool ended: false
    onIsAnimatedChanged: ended = false
    readonly property bool playing: isAnimated && name !== "" && !(ended && !loops)

    Image {
        objectName: "weatherStill"
        anchors.fill: parent
        visible: !icon.playing
        source: visible ? WeatherIcon.stillSource(icon.name, icon.shadowed) : ""
        // Drawn at the screen's pixel size, not scaled from 100 units.
        readonly property real pixelRatio: Math.max(1, Screen.devicePixelRatio)
        sourceSize: Qt.size(Math.ceil(width * pixelRatio), Math.ceil(height * pixelRatio))
        fillMode: Image.PreserveAspectFit
        asynchronous: false
        smooth: true
    }
    Loader {
        anchors.fill: parent
        active: icon.playing
        source: "qrc:/qt/qml/Brannox/Weather/WeatherIconView.qml"
        onLoaded: {
            item.name = Qt.binding(() => icon.name)
            item.loops = Qt.binding(() => icon.loops)
            item.shadowed = Qt.binding(() => icon.shadowed)
            item.isAnimated = true
            item.ended.connect(() => icon.ended = true)
        }
    }
}
