import QtQuick
import Brannox

// The notes editor's style panel: four character styles and the paragraph types, each
// applied to the selection through the context; every choice closes the panel (`dismissed`).
Column {
    id: root

    required property RichTextContext context
    property color textColor: "#1C1C1E"

    signal dismissed

    spacing: 16

    Row {
        x: 19
        topPadding: 10
        spacing: 5

        Repeater {
            model: [
                { name: "Bold", symbol: "bold" },
                { name: "Italic", symbol: "italic" },
                { name: "Underline", symbol: "underline" },
                { name: "Strikethrough", symbol: "strikethrough" }
            ]

            delegate: Rectangle {
                id: button

                required property var modelData
                readonly property bool on: {
                    switch (modelData.name) {
                    case "Bold":
                        return root.context.isBold;
                    case "Italic":
                        return root.context.isItalic;
                    case "Underline":
                        return root.context.isUnderlined;
                    default:
                        return root.context.isStrikethrough;
                    }
                }

                objectName: "style" + modelData.name
                width: 20
                height: 20
                radius: 4
                color: on ? Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, 0.2)
                          : "transparent"

                SymbolImage {
                    anchors.fill: parent
                    name: button.modelData.symbol
                    size: 14
                    color: root.textColor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        switch (button.modelData.name) {
                        case "Bold":
                            root.context.isBold = !root.context.isBold;
                            break;
                        case "Italic":
                            root.context.isItalic = !root.context.isItalic;
                            break;
                        case "Underline":
                            root.context.isUnderlined = !root.context.isUnderlined;
                            break;
                        default:
                            root.context.isStrikethrough = !root.context.isStrikethrough;
                        }
                        root.dismissed();
                    }
                }
            }
        }
    }

    Column {
        x: 10
        width: Math.max(implicitWidth, 150)

        Repeater {
            model: root.context.paragraphRows

            delegate: Row {
                id: row

                required property string modelData

                objectName: "paragraph-" + modelData
                spacing: 4
                height: 24

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 11
                    color: root.textColor
                    opacity: root.context.paragraphType === row.modelData ? 1 : 0
                }

                Text {
                    id: label

                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(implicitWidth, 120)
                    text: row.modelData
                    textFormat: Text.PlainText
                    color: root.textColor
                    font: root.context.paragraphFont(row.modelData)

                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            root.context.paragraphType = row.modelData;
                            root.dismissed();
                        }
                    }
                }
            }
        }

        // The trailing margin.
        Item {
            width: 28
            height: 1
        }
    }
}
