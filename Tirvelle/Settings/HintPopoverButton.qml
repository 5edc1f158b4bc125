import QtQuick
import Brannox

// The information button of a settings row: a plain symbol that shows `hint`, 200 points wide,
// in a popover under it; a second press or a press elsewhere closes it.
PopoverButton {
    id: root

    property string systemImageName: "info.circle"
    property string hint

    systemImage: systemImageName
    systemImageSize: 17
    content: Component {
        Text {
            objectName: "hintText"
            width: 200 + 2 * padding
            padding: 12
            text: root.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Fonts.system
            font.pixelSize: 13
            color: palette.windowText
        }
    }
}
