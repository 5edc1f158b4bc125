import QtQuick
import Brannox

// "< Back" in `tint`.
Row {
    id: root

    property color tint: palette.highlight
    signal clicked()

    spacing: 4

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.left"
        size: 13
        color: root.tint
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Back")
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: root.tint
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
