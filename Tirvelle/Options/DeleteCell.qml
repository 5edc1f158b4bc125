import QtQuick
import Brannox
import Tirvelle

// "Delete" in a card of its own: removes the widget at once, without asking.
SingleCellSection {
    id: root

    required property BaseWidget widget

    OptionButtonLabel {
        objectName: "deleteButton"
        width: parent ? parent.width : implicitWidth
        text: "Delete"
        symbol: "trash"
        tint: "#FF3B30"
        onClicked: root.widget.isDeleted = true
    }
}
