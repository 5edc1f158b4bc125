import QtQuick
import Brannox
import Tirvelle

// A page of the default sections alone.
ContextMenuOptionList {
    id: root

    required property BaseWidget widget
    required property bool useColor
    required property bool useBackground

    DefaultSections {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground
    }
}
