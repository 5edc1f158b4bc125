import QtQuick
import QtQuick.Templates as T
import Brannox

// The statistics widget's program list: one row per program, scrolled, the bar always shown.
ListView {
    id: list

    readonly property bool dark: ViewExtensions.isDark(palette.window)

    objectName: "appListView"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    delegate: RunningAppCell {
        width: list.width
    }
    T.ScrollBar.vertical: CustomScroller {
        knobColor: Resources.color("Primary60", list.dark)
        policy: T.ScrollBar.AlwaysOn
    }
}
