import QtQuick
import Brannox

// The platform's bordered button as the source rows use it: a faint grey fill with the label
// in the text colour, readable in both appearances. As the face of a `PopoverButton` it is
// made with `enabled: false`, so that its clicks reach the button around it.
ColoredBorderedButton {
    id: control

    tintColor: Qt.rgba(0.56, 0.56, 0.58, 0.25)

    contentItem: Text {
        text: control.text
        font: control.font
        color: Resources.color("Text", control.isDark)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
