import QtQuick
import Brannox

// A symbol by the name the code uses ("music.note"), drawn from the symbol font at `size`.
Text {
    id: root

    property string name
    property real size: 17

    text: Symbols.glyph(name)
    font.family: Symbols.fontFamily
    font.pixelSize: size
    color: palette.windowText
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
