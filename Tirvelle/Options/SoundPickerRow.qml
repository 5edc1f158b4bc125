import QtQuick
import QtQuick.Templates as T
import Brannox

// "Sound": the chosen sound's name and a menu of the sounds, the chosen one ticked. With
// `offersNone` the menu starts with "None" (the empty name), which also stands for no sound
// on the button.
ListRow {
    id: row

    property var soundNames: []
    property string soundName
    property bool offersNone: false
    signal chosen(string name)

    title: qsTr("Sound")

    T.AbstractButton {
        id: soundButton
        objectName: "soundButton"
        readonly property string shown: row.offersNone && row.soundName === "" ? qsTr("None")
                                                                                : row.soundName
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
            Repeater {
                model: (row.offersNone ? [""] : []).concat(row.soundNames)
                T.AbstractButton {
                    id: entry
                    required property string modelData
                    objectName: "sound-" + (modelData === "" ? "None" : modelData)
                    readonly property bool chosen: row.soundName === modelData
                    width: 160
                    implicitHeight: 24
                    text: modelData === "" ? qsTr("None") : modelData
                    background: Rectangle {
                        radius: 4
                        color: entry.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                    }
                    contentItem: Row {
                        spacing: 4
                        leftPadding: 6
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark"
                            size: 12
                            opacity: entry.chosen ? 1 : 0
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.text
                            textFormat: Text.PlainText
                            font.family: Fonts.system
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                    }
                    onClicked: {
                        soundMenu.presented = false
                        row.chosen(modelData)
                    }
                }
            }
        }
    }
}
