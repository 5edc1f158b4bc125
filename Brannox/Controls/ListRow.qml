import QtQuick
import Brannox

// A list row, always 40 points high: the title on the leading side and the control (the
// children) on the trailing side, `inset` in from the edges; without a title the control
// stands alone at the leading side. Options rows take the defaults; settings rows are set in
// 10 with a 13-point title.
Item {
    id: row

    // None (null) for a row without a title.
    property var title: null
    readonly property bool hasTitle: title !== null && title !== undefined
    default property alias content: control.data
    property real inset: 16
    property real titlePixelSize: 15
    readonly property real optionsRowHeight: 40

    implicitWidth: (hasTitle ? titleText.implicitWidth + 8 : 0) + control.implicitWidth + 2 * inset
    implicitHeight: optionsRowHeight
    height: optionsRowHeight

    Text {
        id: titleText
        objectName: "title"
        visible: row.hasTitle
        x: row.inset
        anchors.verticalCenter: parent.verticalCenter
        text: row.hasTitle ? row.title : ""
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: row.titlePixelSize
        color: palette.windowText
    }

    Row {
        id: control
        objectName: "control"
        x: row.hasTitle ? row.width - row.inset - width : row.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
