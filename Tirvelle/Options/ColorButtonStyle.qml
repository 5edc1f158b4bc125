import QtQuick

// The face of a colour swatch: the fill, a thin ring, and a centre dot when selected; ring and
// dot white on dark fills (`lightAppearance`), black on light ones.
Item {
    id: root

    property color style
    property real cornerRadius: width / 2
    property bool isSelected: false
    property bool lightAppearance: true
    readonly property color markColor: lightAppearance ? "white" : "black"

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.style
        border.width: 1
        border.color: Qt.alpha(root.markColor, 0.3)
        antialiasing: true
    }
    Rectangle {
        objectName: "selectionDot"
        visible: root.isSelected
        anchors.centerIn: parent
        width: 6
        height: 6
        radius: 3
        color: root.markColor
    }
}
