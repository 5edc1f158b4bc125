import QtQuick
import Brannox
import Tirvelle

// The options popover of a widget: its page, tinted with the widget's colour (pages take the
// tint from `palette.highlight`), in a bubble beside the widget. The page is made with the
// popover and goes with it.
Popover {
    id: root

    required property BaseWidget widget
    required property url page
    required property bool useColor
    required property bool useBackground

    placement: PopoverWindow.Beside
    grabsPointer: true
    palette.highlight: widget.color

    Loader {
        id: loader
        objectName: "optionsPage"
    }

    // A row that leads to another window leaves the popover, which would keep the pointer.
    Connections {
        target: OptionsContext
        function onLeavingForWindow() { root.dismiss() }
    }

    Component.onCompleted: loader.setSource(page, {
        "widget": widget,
        "useColor": useColor,
        "useBackground": useBackground
    })
}
