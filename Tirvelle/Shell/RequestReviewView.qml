import QtQuick
import Brannox
import Tirvelle

// The review card's question and its two answers.
Item {
    id: view

    // Handed over by the card's view.
    property RequestReviewCard card
    readonly property color primary: Resources.color("Text", ViewExtensions.isDark(palette.window))

    Column {
        anchors.fill: parent
        anchors.topMargin: 34
        anchors.bottomMargin: 34
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12

        Text {
            objectName: "question"
            text: "How do you like Tirvelle?"
            color: view.primary
            font.pixelSize: 17
            font.weight: Font.Medium
        }

        Row {
            id: answers
            width: parent.width
            height: parent.height - y
            spacing: 12

            Repeater {
                model: [
                    { name: "unhappy", face: "\uFE0F\u2639\uFE0F" },
                    { name: "happy", face: "\uFE0F\uD83E\uDD29" }
                ]
                delegate: Card {
                    required property var modelData
                    objectName: modelData.name
                    width: (answers.width - answers.spacing) / 2
                    height: answers.height
                    color: Qt.rgba(view.primary.r, view.primary.g, view.primary.b, 0.1)
                    cornerRadius: 6

                    Text {
                        width: parent.width
                        height: parent.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.face
                        font.pixelSize: 22
                    }

                    TapHandler {
                        onTapped: {
                            if (!view.card)
                                return
                            if (modelData.name === "happy")
                                view.card.answerHappy()
                            else
                                view.card.answerUnhappy()
                        }
                    }
                }
            }
        }
    }
}
