import QtQuick
import Brannox
import Tirvelle

// The swatch line: the global colour, the six palette colours and a custom colour from the
// colour panel. It shows the choice it is given (`isGlobal`, `paletteName`, `isCustom`) and
// reports the user's choices; the owner writes them.
//
// Each time the picker appears, the custom colour is seeded from `seedColor`; that seeding is
// not a choice of the user's, so the one change it makes is swallowed.
Row {
    id: root

    property color globalColor
    property real buttonSize: 18
    property bool isGlobal: true
    property string paletteName
    property bool isCustom: false
    property color seedColor: "white"
    property color customColor: "white"
    property bool changingColorOnAppearFlag: false

    signal globalChosen()
    signal paletteChosen(string name)
    signal customChosen(color picked)

    spacing: 8

    Component.onCompleted: {
        changingColorOnAppearFlag = true
        // Seeding with the colour already there changes nothing, so nothing would clear the
        // flag and the user's first pick would be lost.
        if (Qt.colorEqual(customColor, seedColor))
            changingColorOnAppearFlag = false
        else
            customColor = seedColor
    }
    onCustomColorChanged: {
        if (changingColorOnAppearFlag) {
            changingColorOnAppearFlag = false
            return
        }
        customChosen(customColor)
    }

    ColorButtonStyle {
        objectName: "globalSwatch"
        width: root.buttonSize
        height: root.buttonSize
        cornerRadius: 6
        style: root.globalColor
        isSelected: root.isGlobal
        TapHandler { onTapped: root.globalChosen() }
    }
    Row {
        spacing: root.spacing
        height: root.buttonSize

        Repeater {
            model: OptionsContext.paletteColors()

            ColorButtonStyle {
                required property string modelData
                objectName: "swatch-" + modelData
                width: root.buttonSize
                height: root.buttonSize
                style: OptionsContext.paletteColor(modelData)
                isSelected: root.paletteName === modelData
                lightAppearance: modelData !== "appWhite"
                TapHandler { onTapped: root.paletteChosen(parent.modelData) }
            }
        }
    }
    FilledCircle {
        objectName: "customSwatch"
        width: root.buttonSize
        height: root.buttonSize
        isSelected: root.isCustom
        TapHandler { onTapped: panel.open(root.customColor) }
    }
    ColorPanel {
        id: panel
        onColorPicked: color => root.customColor = color
    }
}
