import QtQuick
import Brannox

// The outer container of an options page: its groups stacked 12 points apart, and the named
// colour "Text" as the text colour of everything inside (through the palette).
Column {
    id: list

    // From the palette around the list: a write to any colour of a palette announces all of
    // them, so a text colour picked from this list's own window colour would run again inside
    // its own write.
    readonly property bool isDark: ViewExtensions.isDark(parent ? parent.palette.window
                                                                : palette.window)

    spacing: 12
    palette.windowText: Resources.color("Text", list.isDark)
}
