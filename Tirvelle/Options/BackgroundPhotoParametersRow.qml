import QtQuick
import Brannox

// The look of a library photo behind the widget: dimmed, blurred.
Column {
    id: root

    required property var rowModel

    ListRow {
        width: root.width
        title: "Overlay"
        SystemToggleStyle {
            objectName: "overlaySwitch"
            checked: root.rowModel.photoOverlay
            onToggled: root.rowModel.photoOverlay = checked
        }
    }
    ListSeparator { leftPadding: 16 }
    ListRow {
        width: root.width
        title: "Blur"
        SystemToggleStyle {
            objectName: "blurSwitch"
            checked: root.rowModel.photoBlur
            onToggled: root.rowModel.photoBlur = checked
        }
    }
}
