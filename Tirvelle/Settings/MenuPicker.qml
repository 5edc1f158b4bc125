import QtQuick
import Brannox
import Tirvelle

// A pop-up menu picker at its ideal size: shows the title of the option ({ value, title })
// equal to `value`; a click lists every option, and choosing one emits `chosen` and closes the
// list.
SettingsButton {
    id: root

    property var options: []
    property var value
    readonly property string currentTitle: {
        for (const option of options) {
            if (option.value === value)
                return option.title
        }
        return ""
    }
    signal chosen(var value)

    text: currentTitle + "  \u25BE"
    onClicked: menu.presented = !menu.presented

    Popover {
        id: menu
        anchorItem: root

        Column {
            objectName: "menu"
            padding: 4

            Repeater {
                model: root.options

                Rectangle {
                    required property var modelData
                    objectName: "option-" + modelData.value
                    width: Math.max(160, optionTitle.implicitWidth + 32)
                    height: 26
                    radius: 4
                    color: hover.hovered ? AppResources.color("AppYellow", root.isDark)
                                         : "transparent"

                    Text {
                        id: optionTitle
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: (parent.modelData.value === root.value ? "\u2713 " : "   ")
                              + parent.modelData.title
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    HoverHandler { id: hover }
                    TapHandler {
                        onTapped: {
                            menu.presented = false
                            root.chosen(parent.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
