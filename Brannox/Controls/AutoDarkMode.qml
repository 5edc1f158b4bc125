import QtQuick
import Brannox

// The appearance-dependent background of every widget view: "LightBackground" in the light
// appearance, "DarkBackground" in the dark one.
DynamicBackground {
    light: NamedColor.resolve("LightBackground", palette.window)
    dark: NamedColor.resolve("DarkBackground", palette.window)
}
