import QtQuick

// Any content given the height of an options row (40 points), centred vertically.
Item {
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: 40
    height: 40

    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
        anchors.verticalCenter: parent.verticalCenter
    }
}
