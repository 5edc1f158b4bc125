import QtQuick
import Brannox

// The frame of a one-level options page: its cards 12 apart in a column 300 wide, 12 in from
// every edge. The height follows the cards.
Item {
    id: root

    default property alias content: list.data

    implicitWidth: list.width + 24
    implicitHeight: list.implicitHeight + 24

    OptionList {
        id: list
        objectName: "optionList"
        x: 12
        y: 12
        width: 300
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => list.width)
        }
    }
}
