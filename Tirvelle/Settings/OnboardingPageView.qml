import QtQuick
import Brannox
import Tirvelle

// One intro page: its picture, the title and the wrapped subtitle, and an optional control
// under them.
Column {
    id: root

    property string imageResource
    property string title
    property string subtitle
    default property alias subview: extra.data

    spacing: 20

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        source: AppResources.image(root.imageResource)
        fillMode: Image.PreserveAspectFit
    }
    Column {
        x: 20
        width: root.width - 40
        spacing: 5

        Text {
            objectName: "title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 25
            color: palette.windowText
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.subtitle
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 13
            color: AppResources.color("Primary60", ViewExtensions.isDark(palette.window))
        }
        Item {
            id: extra
            width: parent.width
            height: childrenRect.height
        }
    }
}
