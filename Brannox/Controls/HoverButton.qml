import QtQuick
import Brannox

// A hover-styled button that runs its action, the function `handler`, on click; `systemImage`
// makes its label a symbol. An error thrown by the action is written to standard output and
// otherwise ignored, so the button stays usable.
HoverButtonStyle {
    id: control

    property var handler: function() {}
    property string systemImage
    property real systemImageSize: 17

    onClicked: {
        try {
            control.handler()
        } catch (error) {
            ConsoleOutput.printLine(String(error))
        }
    }

    contentItem: Item {
        implicitWidth: control.systemImage.length > 0 ? symbol.implicitWidth : label.implicitWidth
        implicitHeight: control.systemImage.length > 0 ? symbol.implicitHeight
                                                       : label.implicitHeight
        SymbolImage {
            id: symbol
            anchors.centerIn: parent
            visible: control.systemImage.length > 0
            name: control.systemImage
            size: control.systemImageSize
        }
        Text {
            id: label
            anchors.centerIn: parent
            visible: control.systemImage.length === 0
            text: control.text
            font: control.font
            color: palette.windowText
            textFormat: Text.PlainText
        }
    }
}
