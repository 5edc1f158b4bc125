import QtQuick
import QtQuick.Window
import Brannox

// One widget kind at the sizes asked for, a row per appearance, each widget in the frame a
// widget window hosts. Each pane is { "dark": bool, "prefix": text, "widgets": [models] }; a
// frame is named by its pane's prefix and its size ("small", "dark-small", "mirror-large").
Window {
    id: window

    property var panes: []
    property string titleText: "widget-host"

    title: titleText
    color: "#3B4252"
    width: column.implicitWidth + 40
    height: column.implicitHeight + 40
    visible: true

    Column {
        id: column
        x: 20
        y: 20
        spacing: 20

        Repeater {
            model: window.panes

            Rectangle {
                id: pane
                required property var modelData
                palette.window: modelData.dark ? "#323232" : "#ECECEC"
                palette.windowText: modelData.dark ? "#F2F2F7" : "#1C1C1E"
                color: palette.window
                radius: 12
                width: row.implicitWidth + 40
                height: row.implicitHeight + 40

                Row {
                    id: row
                    x: 20
                    y: 20
                    spacing: 20
                    Repeater {
                        model: pane.modelData.widgets
                        WidgetFrame {
                            required property BaseWidget modelData
                            objectName: pane.modelData.prefix + modelData.sizeTypeName
                            widget: modelData
                            clip: true
                        }
                    }
                }
            }
        }
    }
}
