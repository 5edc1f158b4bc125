import QtQuick
import Brannox

// The outer container of an options page: its groups stacked 12 points apart, and the named
// colour "Text" as the text colour of everything inside (through the palette).
Column {
    spacing: 12
    palette.windowText: Resources.color("Text", ViewExtensions.isDark(palette.window))
}
