import QtQuick
import Brannox
import Tirvelle

// The application's light or dark mode and the accent colour of every widget without a colour
// of its own.
PreferencesOptionList {
    padding: 8

    SettingsListSection {
        SettingsRowView {
            title: "Mode"
            SegmentedPicker {
                objectName: "themePicker"
                options: [{ value: 0, title: "System" },
                          { value: 1, title: "Dark" },
                          { value: 2, title: "Light" }]
                value: SettingsContext.theme
                onChosen: value => SettingsContext.theme = value
            }
        }
    }

    SettingsListSection {
        SettingsRowView {
            title: "Accent color"
            WidgetColorPicker {
                objectName: "accentPicker"
                globalColor: SettingsContext.accentColor
                buttonSize: 18
                spacing: 4
                isGlobal: !SettingsContext.hasWidgetsColor
                paletteName: SettingsContext.widgetsPaletteColor
                isCustom: SettingsContext.hasCustomWidgetsColor
                seedColor: SettingsContext.hasCustomWidgetsColor ? SettingsContext.widgetsColorValue
                                                                 : "white"
                onGlobalChosen: SettingsContext.chooseGlobalColor()
                onPaletteChosen: name => SettingsContext.choosePaletteColor(name)
                onCustomChosen: picked => SettingsContext.chooseCustomColor(picked)
            }
        }
    }
}
