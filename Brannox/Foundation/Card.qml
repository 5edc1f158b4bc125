import QtQuick
import Brannox

// Content padded on all edges on a rounded fill: the card look of widget parts.
Item {
    id: card

    property color color: "transparent"
    property real padding: 0
    property real cornerRadius: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        color: card.color
        radius: card.cornerRadius
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
