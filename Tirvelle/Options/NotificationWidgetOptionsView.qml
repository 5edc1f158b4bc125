import QtQuick
import Brannox
import Tirvelle

// The notice card's page: the shortcuts and "Delete" only.
ContextMenuOptionList {
    id: root

    required property BaseWidget widget
    required property bool useColor
    required property bool useBackground

    ShortcutsSection {
        objectName: "shortcutsSection"
    }
    DeleteCell {
        objectName: "deleteCell"
        widget: root.widget
    }
}
