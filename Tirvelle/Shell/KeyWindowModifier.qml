import QtQuick
import Brannox
import Tirvelle

// Wraps a view so that every view inside can observe whether its window is the key window,
// through WindowFocusEnvironment.status.
Item {
    id: root

    property WindowFocusStatus windowFocusState
    default property alias content: container.data

    // Provided before the content exists, so the content finds it as it is made.
    WindowFocusEnvironment.status: root.windowFocusState

    implicitWidth: container.childrenRect.width
    implicitHeight: container.childrenRect.height

    Item {
        id: container
        anchors.fill: parent
    }
}
