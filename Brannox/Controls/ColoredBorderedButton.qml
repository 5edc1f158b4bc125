import QtQuick
import QtQuick.Templates as T
import Brannox

// A small text button on a tinted, rounded rectangle with a faint shadow. The label is
// "TextReversed", or "Text" when the tint is too close to "TextReversed" to read. A custom label
// goes in `contentItem` and can use `labelColor`.
T.AbstractButton {
    id: control

    property color tintColor: "white"
    // Chosen against the fill alone, with both colours as the light appearance names them: the
    // fill does not change with the appearance, and the dark "TextReversed" is black, which on
    // the blue and grey tints reads as a dark smudge.
    readonly property color labelColor: ViewExtensions.checkingInterference(
                                            Resources.color("TextReversed", false), tintColor,
                                            Resources.color("Text", false))

    leftPadding: 8
    rightPadding: 8
    topPadding: 2
    bottomPadding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.family: Fonts.system
    font.pixelSize: 13

    background: Item {
        // Gray at 0.2, one point right and down, softened by a wider, fainter edge.
        Rectangle {
            x: 0.5
            y: 0.5
            width: parent.width + 1
            height: parent.height + 1
            radius: 6.5
            color: Qt.rgba(0.56, 0.56, 0.58, 0.1)
        }
        Rectangle {
            x: 1
            y: 1
            width: parent.width
            height: parent.height
            radius: 6
            color: Qt.rgba(0.56, 0.56, 0.58, 0.2)
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: control.tintColor
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.labelColor
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
