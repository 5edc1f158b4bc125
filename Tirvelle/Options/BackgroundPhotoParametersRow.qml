import QtQuick
import Brannox

// The look of a library photo behind the widget: dimmed, blurred.
Column {
    id: root

    required property var rowModel

    ToggleRow {
        width: root.width
        title: "Overlay"
        switchName: "overlaySwitch"
        checked: root.rowModel.photoOverlay
        onToggled: checked => root.rowModel.photoOverlay = checked
    }
    ListSeparator { leftPadding: 16 }
    ToggleRow {
        width: root.width
        title: "Blur"
        switchName: "blurSwitch"
        checked: root.rowModel.photoBlur
        onToggled: checked => root.rowModel.photoBlur = checked
    }
}
