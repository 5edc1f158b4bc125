import QtQuick
import Brannox

// A transport, shuffle or repeat button of the music widget: a symbol that grows under the
// pointer, white unless tinted, greyed while disabled.
HoverButtonStyle {
    id: control

    property string symbol
    property real symbolSize: 18
    property color tint: "white"

    padding: 6
    contentItem: SymbolImage {
        name: control.symbol
        size: control.symbolSize
        color: control.enabled ? control.tint : Qt.rgba(0.5, 0.5, 0.5, 0.5)
    }
}
