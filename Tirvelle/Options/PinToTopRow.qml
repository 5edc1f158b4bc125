import QtQuick
import Brannox
import Tirvelle

// "Pin to Top": a round toggle, the widget's colour while the widget stays above ordinary
// windows, grey while it sits on the desktop below them.
ListRow {
    id: row

    required property BaseWidget widget
    readonly property bool pinned: widget.window.pinToTop

    title: "Pin to Top"

    Item {
        objectName: "pinToggle"
        width: symbol.implicitWidth + 12
        height: width

        Rectangle {
            objectName: "pinDisc"
            anchors.fill: parent
            radius: width / 2
            color: row.pinned ? row.widget.color : Qt.rgba(0.5, 0.5, 0.5, 0.6)
        }
        SymbolImage {
            id: symbol
            objectName: "pinSymbol"
            anchors.centerIn: parent
            name: "pin.fill"
            size: 13
            color: OptionsContext.isWhitish(row.widget.color) ? "black" : "white"
        }
        TapHandler {
            onTapped: OptionsContext.togglePinToTop(row.widget)
        }
    }
}
