import QtQuick
import Brannox

// An options section: its rows stacked without gaps on a panel of the named colour
// "OptionsSection" with 8-point corners, and the footer, when there is one, wrapped below the
// panel. Children go into the panel and are stretched to its width.
Column {
    id: section

    property string footer
    default property alias content: rows.data

    width: parent ? parent.width : implicitWidth
    spacing: 8

    Rectangle {
        objectName: "panel"
        width: section.width
        height: rows.implicitHeight
        radius: 8
        color: Resources.color("OptionsSection", ViewExtensions.isDark(palette.window))

        Column {
            id: rows
            width: parent.width
            spacing: 0
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => rows.width)
            }
        }
    }

    Text {
        objectName: "footer"
        visible: section.footer !== ""
        width: section.width
        leftPadding: 4
        rightPadding: 4
        text: section.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: Fonts.system
        font.pixelSize: 10
        color: Resources.color("Primary60", ViewExtensions.isDark(palette.window))
    }
}
