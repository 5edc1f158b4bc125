import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The timer's options: its label, the sound at the end (heard once when chosen), and whether a
// notification and confetti come with the end. Every control writes the model at once. The
// default sections (colour and background rows included) follow this page's own section.
ContextMenuOptionList {
    id: page

    required property TimerWidget widget
    required property bool useColor
    required property bool useBackground

    // A new choice is heard once, after it has been stored.
    Connections {
        target: page.widget
        function onSoundNameChanged() {
            Qt.callLater(() => { if (page.widget) page.widget.playSoundIfNeeded() })
        }
    }

    ListSection {
        objectName: "timerSection"

        ListRow {
            title: qsTr("Label")
            TextInput {
                objectName: "labelField"
                width: 150
                horizontalAlignment: TextInput.AlignRight
                clip: true
                text: page.widget ? WidgetLabel.shown(page.widget.label) : ""
                maximumLength: WidgetLabel.maximumLength
                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b,
                               0.85)
                font.family: Fonts.system
                font.pixelSize: 13
                selectByMouse: true
                onTextEdited: page.widget.label = text
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Sound")
            T.AbstractButton {
                id: soundButton
                objectName: "soundButton"
                readonly property string shown: page.widget && page.widget.soundName !== ""
                                                ? page.widget.soundName : qsTr("None")
                implicitWidth: soundFace.implicitWidth
                implicitHeight: soundFace.implicitHeight
                text: shown
                contentItem: Row {
                    id: soundFace
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: soundButton.shown
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 13
                        color: palette.windowText
                    }
                }
                onClicked: soundMenu.presented = !soundMenu.presented
            }
            Popover {
                id: soundMenu
                anchorItem: soundButton
                onDismissed: presented = false

                Column {
                    // "None" first, then every sound in the model's order.
                    Repeater {
                        model: [""].concat(page.widget ? page.widget.soundNames : [])
                        T.AbstractButton {
                            required property string modelData
                            objectName: "sound-" + (modelData === "" ? "None" : modelData)
                            readonly property bool chosen: page.widget
                                                           && page.widget.soundName === modelData
                            width: 160
                            implicitHeight: 24
                            text: modelData === "" ? qsTr("None") : modelData
                            background: Rectangle {
                                radius: 4
                                color: parent.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                            }
                            contentItem: Row {
                                spacing: 4
                                leftPadding: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark"
                                    size: 12
                                    opacity: parent.parent.chosen ? 1 : 0
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.parent.text
                                    textFormat: Text.PlainText
                                    font.family: Fonts.system
                                    font.pixelSize: 13
                                    color: palette.windowText
                                }
                            }
                            onClicked: {
                                soundMenu.presented = false
                                page.widget.soundName = modelData
                            }
                        }
                    }
                }
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Notification")
            SystemToggleStyle {
                objectName: "notificationSwitch"
                checked: page.widget ? page.widget.showsNotification : true
                onToggled: page.widget.showsNotification = checked
            }
        }
        ListSeparator { leftPadding: 16 }

        ListRow {
            title: qsTr("Confetti")
            SystemToggleStyle {
                objectName: "confettiSwitch"
                checked: page.widget ? page.widget.showsConfetti : true
                onToggled: page.widget.showsConfetti = checked
            }
        }
    }
    DefaultSections {
        widget: page.widget
        useColor: page.useColor
        useBackground: page.useBackground
    }
}
