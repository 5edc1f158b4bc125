import QtQuick
import Brannox
import Tirvelle

// The colour row: the swatch line on the left, the name of the current choice on the right.
ListRow {
    id: row

    required property BaseWidget widget

    Item {
        width: row.width - 32
        height: 18

        WidgetColorPicker {
            objectName: "colorPicker"
            anchors.verticalCenter: parent.verticalCenter
            globalColor: WidgetsContext.defaultColor
            buttonSize: 18
            spacing: 8
            isGlobal: row.widget.window.isGlobalColor
            isCustom: row.widget.window.isCustomColor
            paletteName: { row.widget.window; return OptionsContext.paletteColorOf(row.widget) }
            seedColor: OptionsContext.customColorSeed(row.widget)
            onGlobalChosen: OptionsContext.setGlobalColor(row.widget)
            onPaletteChosen: name => OptionsContext.setPaletteColor(row.widget, name)
            onCustomChosen: picked => OptionsContext.setCustomColor(row.widget, picked)
        }
        Text {
            objectName: "colorName"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: { row.widget.window; return OptionsContext.colorName(row.widget) }
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 15
            color: palette.windowText
        }
    }
}
