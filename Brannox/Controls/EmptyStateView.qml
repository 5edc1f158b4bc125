import QtQuick
import Brannox

// An unframed symbol over a line of text, at its natural size.
Column {
    id: root

    property string image
    property string text

    spacing: 18

    SymbolImage {
        anchors.horizontalCenter: parent.horizontalCenter
        name: root.image
        size: 28
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.text
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 17
        color: palette.windowText
    }
}
