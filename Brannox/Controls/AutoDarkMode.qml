import QtQuick
import Brannox

// The appearance-dependent background of every widget view: "LightBackground" in the light
// appearance, "DarkBackground" in the dark one.
DynamicBackground {
    light: Resources.color("LightBackground", ViewExtensions.isDark(palette.window))
    dark: Resources.color("DarkBackground", ViewExtensions.isDark(palette.window))
}
