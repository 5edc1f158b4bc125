import QtQuick
import Brannox

// A picture whose mouse-down moves its window.
Image {
    id: root

    WindowDragArea { anchors.fill: parent }
}
