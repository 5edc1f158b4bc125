import QtQuick
import Brannox

// The drag handle picture ("dragger"), with 6 points of room on every side.
Item {
    implicitWidth: picture.implicitWidth + 2 * 6
    implicitHeight: picture.implicitHeight + 2 * 6

    Image {
        id: picture
        anchors.centerIn: parent
        source: Resources.image("dragger")
    }
}
