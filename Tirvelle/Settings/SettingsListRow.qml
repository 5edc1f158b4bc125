import QtQuick
import Brannox

// A settings row, always 40 high: the title at 13 points on the leading side and the content
// on the trailing side, 10 points in from the edges; without a title the content stands alone
// at the leading side.
Item {
    id: row

    property var title: null
    readonly property bool hasTitle: title !== null && title !== undefined
    default property alias content: control.data

    implicitWidth: (hasTitle ? titleText.implicitWidth + 8 : 0) + control.implicitWidth + 20
    implicitHeight: 40
    height: 40

    Text {
        id: titleText
        objectName: "title"
        visible: row.hasTitle
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.hasTitle ? row.title : ""
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: palette.windowText
    }

    Row {
        id: control
        objectName: "content"
        x: row.hasTitle ? row.width - 10 - width : 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
