import QtQuick

// The thin divider between options rows, indented by `leftPadding` on the leading side.
Item {
    property real leftPadding: 0

    width: parent ? parent.width : 0
    implicitHeight: 1
    height: 1

    Rectangle {
        objectName: "line"
        x: parent.leftPadding
        width: parent.width - parent.leftPadding
        height: 1
        color: palette.windowText
        opacity: 0.1
    }
}
