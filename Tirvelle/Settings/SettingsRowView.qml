import QtQuick
import Brannox
import Tirvelle

// One settings row: the title, flexible space, an information button when there is a hint,
// and the row's control 8 points after it.
ListRow {
    id: root

    inset: 10
    titlePixelSize: 13

    property var hint: null
    default property alias control: controls.data

    Row {
        spacing: 8
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined

        HintPopoverButton {
            objectName: "hintButton"
            visible: root.hint !== null && root.hint !== undefined
            width: visible ? 20 : 0
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            opacity: 0.6
            systemImageName: "info.circle"
            hint: visible ? root.hint : ""
        }
        Row {
            id: controls
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
