import QtQuick
import Brannox
import Tirvelle

// A faintly tinted box with 6-point corners that groups settings rows, and an optional footer
// wrapped under it. Rows are stretched to the box's width.
Column {
    id: section

    property var footer: null
    default property alias content: rows.data
    readonly property color primary: palette.windowText

    width: parent ? parent.width : implicitWidth
    spacing: 8

    Rectangle {
        objectName: "box"
        width: section.width
        height: rows.implicitHeight
        radius: 6
        color: Qt.rgba(section.primary.r, section.primary.g, section.primary.b, 0.02)
        border.width: 1
        border.color: Qt.rgba(section.primary.r, section.primary.g, section.primary.b, 0.05)

        Column {
            id: rows
            width: parent.width
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => rows.width)
            }
        }
    }

    Text {
        objectName: "footer"
        visible: section.footer !== null && section.footer !== undefined
        width: section.width
        leftPadding: 4
        rightPadding: 4
        text: visible ? section.footer : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Fonts.system
        font.pixelSize: 10
        color: AppResources.color("Primary60", ViewExtensions.isDark(palette.window))
    }
}
