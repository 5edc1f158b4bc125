import QtQuick
import QtQuick.Templates as T
import Brannox

// A search field with a clear button while it holds text; the button empties the text and
// leaves the keyboard focus where it is.
SearchField {
    id: field

    placeholder: "Search..."

    T.AbstractButton {
        objectName: "clearButton"
        visible: field.query !== ""
        focusPolicy: Qt.NoFocus
        implicitWidth: 17
        implicitHeight: 14
        opacity: 0.5
        onClicked: field.query = ""
        contentItem: Item {
            SymbolImage {
                width: 14
                height: 14
                name: "xmark.circle.fill"
                size: 14
                opacity: 0.5
            }
        }
    }
}
