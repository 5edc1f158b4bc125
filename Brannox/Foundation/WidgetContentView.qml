import QtQuick
import Brannox

// What every widget's content view starts from: the widget's colour (the frame hands it down
// as it animates), whether the view is dark, and the named text colour. A view declares its
// own `property <Kind> widget`, which the frame sets.
Item {
    property color widgetColor: Resources.color("AccentColor", isDark)
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    readonly property color textColor: Resources.color("Text", isDark)
}
