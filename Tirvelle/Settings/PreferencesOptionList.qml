import QtQuick
import Brannox

// The outer column of a settings page: the framework's option list, 12 points in from every
// edge. `padding` is the page's own extra space around it.
Item {
    id: root

    default property alias content: list.data
    property real padding: 0

    implicitWidth: list.implicitWidth + 2 * (12 + padding)
    implicitHeight: list.implicitHeight + 2 * (12 + padding)

    OptionList {
        id: list
        x: 12 + root.padding
        y: 12 + root.padding
        width: root.width - 2 * (12 + root.padding)
    }
}
