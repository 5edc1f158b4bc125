import QtQuick
import Brannox

// One calculator key: its title centred on the whole cell, on `background`, at half opacity
// while pressed. Keys in stacks 1 apart form a grid with 1-point gaps.
Item {
    id: key

    property string title
    property color background: "gray"
    property color textColor: "white"
    property real fontSize: 21

    signal clicked(string title)

    Rectangle {
        anchors.fill: parent
        color: key.background
        opacity: area.pressed ? 0.5 : 1
        Behavior on opacity {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }
    }
    Text {
        objectName: "keyTitle"
        anchors.fill: parent
        text: key.title
        color: key.textColor
        font.family: Fonts.system
        font.pixelSize: key.fontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: key.clicked(key.title)
    }
}
