import QtQuick
import Brannox

// The sample kind's content: its label in the widget's colour, its size and a colour swatch.
Item {
    id: root

    property BaseWidget widget
    property color widgetColor

    Column {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 6

        Rectangle {
            objectName: "swatch"
            width: 28
            height: 28
            radius: 14
            color: root.widgetColor
        }
        Text {
            objectName: "label"
            text: root.widget ? root.widget.label : ""
            color: root.widgetColor
            font.pixelSize: 20
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
        Text {
            text: root.widget ? root.widget.sizeTypeName : ""
            color: Resources.color("Text", ViewExtensions.isDark(palette.window))
            font.pixelSize: 13
            textFormat: Text.PlainText
        }
    }
}
