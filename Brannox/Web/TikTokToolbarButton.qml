import QtQuick
import Brannox

// A symbol button of the short-video toolbar: white, in a 20-point square that takes the whole
// square's clicks, dimmed while disabled.
Item {
    id: button

    property string symbol
    signal clicked()

    implicitWidth: 20
    implicitHeight: 20
    opacity: enabled ? 1 : 0.3

    SymbolImage {
        anchors.centerIn: parent
        name: button.symbol
        // The icon font draws smaller than the system's symbols at the same size.
        size: 15
        font.weight: Font.Medium
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
