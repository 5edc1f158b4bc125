import QtQuick
import Brannox

// A borderless button 40 high of a title, a flexible space and a symbol, in `tint` (the text
// colour when none is given).
Item {
    id: root

    property string text
    property string symbol
    property color tint: palette.windowText
    signal clicked()

    implicitWidth: title.implicitWidth + image.implicitWidth + 40
    implicitHeight: 40
    height: 40

    Text {
        id: title
        objectName: "title"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 15
        color: root.tint
    }
    SymbolImage {
        id: image
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        size: 15
        color: root.tint
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
