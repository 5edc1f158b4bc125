import QtQuick
import Brannox

// A plain symbol button of the browser's toolbar: no backdrop, dimmed while disabled.
Item {
    id: button

    property string symbol
    property real symbolSize: 20
    property real padding: 4
    signal clicked()

    implicitWidth: glyph.implicitWidth + padding * 2
    implicitHeight: glyph.implicitHeight + padding * 2
    opacity: enabled ? 1 : 0.3

    SymbolImage {
        id: glyph
        anchors.centerIn: parent
        name: button.symbol
        size: button.symbolSize
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
