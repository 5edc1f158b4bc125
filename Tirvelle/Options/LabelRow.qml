import QtQuick
import Brannox

// "Label": the widget's label in a field on the trailing side, every edit emitted at once.
ListRow {
    id: row

    property string text
    signal edited(string text)

    title: qsTr("Label")

    TextInput {
        objectName: "labelField"
        width: 150
        horizontalAlignment: TextInput.AlignRight
        clip: true
        text: WidgetLabel.shown(row.text)
        maximumLength: WidgetLabel.maximumLength
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.85)
        font.family: Fonts.system
        font.pixelSize: 13
        selectByMouse: true
        onTextEdited: row.edited(text)
    }
}
