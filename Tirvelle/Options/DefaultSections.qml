import QtQuick
import Brannox
import Tirvelle

// The cards every options page ends with: colour, background, size and pin rows in one card,
// then the shortcuts, then "Delete". The two flags leave out the colour and the background row
// together with the separator after each; without `windowSection` only the shortcuts and
// "Delete" are left.
Column {
    id: root

    required property BaseWidget widget
    required property bool useColor
    required property bool useBackground
    property bool windowSection: true

    width: parent ? parent.width : 300
    spacing: 12

    ListSection {
        objectName: "windowSection"
        visible: root.windowSection

        ColorButtonsRow {
            objectName: "colorRow"
            visible: root.useColor
            widget: root.widget
        }
        ListSeparator {
            objectName: "colorSeparator"
            visible: root.useColor
            leftPadding: 16
        }
        // Made only where it is shown: the background row may load photo sources.
        Loader {
            objectName: "backgroundRow"
            active: root.useBackground
            visible: active
            sourceComponent: BackgroundRow { widget: root.widget }
        }
        ListSeparator {
            objectName: "backgroundSeparator"
            visible: root.useBackground
            leftPadding: 16
        }
        SizeButtonsRow {
            objectName: "sizeRow"
            widget: root.widget
        }
        ListSeparator {
            objectName: "sizeSeparator"
            leftPadding: 16
        }
        PinToTopRow {
            objectName: "pinRow"
            widget: root.widget
        }
    }
    ShortcutsSection {
        objectName: "shortcutsSection"
    }
    DeleteCell {
        objectName: "deleteCell"
        widget: root.widget
    }
}
