import QtQuick

// The thin line between two rows of a section.
Item {
    id: root

    property real leftPadding: 10
    property real rightPadding: 10

    implicitHeight: 1
    height: 1

    Rectangle {
        x: root.leftPadding
        width: root.width - root.leftPadding - root.rightPadding
        height: 1
        opacity: 0.4
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.35)
    }
}
