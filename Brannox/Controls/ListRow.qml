import QtQuick
import Brannox

// An options row, always 40 points high: the title 16 points from the leading edge and the
// control (the children) 16 points in from the trailing edge; without a title the control
// stands alone at the leading side.
Item {
    id: row

    // None (null) for a row without a title.
    property var title: null
    readonly property bool hasTitle: title !== null && title !== undefined
    default property alias content: control.data
    readonly property real optionsRowHeight: 40

    implicitWidth: (hasTitle ? titleText.implicitWidth + 8 : 0) + control.implicitWidth + 32
    implicitHeight: optionsRowHeight
    height: optionsRowHeight

    Text {
        id: titleText
        objectName: "title"
        visible: row.hasTitle
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.hasTitle ? row.title : ""
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 15
        color: palette.windowText
    }

    Row {
        id: control
        objectName: "control"
        x: row.hasTitle ? row.width - 16 - width : 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
