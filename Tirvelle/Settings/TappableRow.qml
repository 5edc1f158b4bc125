import QtQuick
import Brannox

// A whole-row button: the framework's list row with the title and a trailing symbol.
Item {
    id: root

    property string title
    property string icon
    signal triggered()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    height: row.height

    ListRow {
        id: row
        width: root.width
        title: root.title
        SymbolImage {
            name: root.icon
            size: 15
        }
    }
    TapHandler { onTapped: root.triggered() }
}
