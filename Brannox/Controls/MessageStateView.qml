import QtQuick
import Brannox

// A small framed card with a symbol, a message and optional extra content under it (usually an
// action button), shown by a widget in place of content it cannot show.
Item {
    id: root

    property string image
    property string text
    // Extra content goes in as children, under the message.
    default property alias details: detailsHolder.data
    readonly property bool hasDetails: detailsHolder.children.length > 0
    readonly property real maximumCardWidth: 223
    // The width inside the card, which details that wrap take, and the card's height without
    // them, which details that must fit a height leave out.
    readonly property real detailsWidth: column.width
    readonly property real heightBesideDetails: 2 * column.y + detailsHolder.y

    implicitWidth: maximumCardWidth + 2 * 8
    implicitHeight: card.height + 2 * 8

    Item {
        id: card
        anchors.centerIn: parent
        width: Math.max(0, Math.min(root.width - 2 * 8, root.maximumCardWidth))
        height: column.height + 2 * 10

        // A 1-point outline under a fill that covers its inner half.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -0.5
            radius: 10.5
            color: palette.window
            border.width: 0.5
            border.color: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                  palette.windowText.b, 0.25)
        }

        Column {
            id: column
            x: 10
            y: 10
            width: parent.width - 2 * 10
            spacing: 4

            SymbolImage {
                width: parent.width
                name: root.image
                size: 28
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(28 * 0.8)
            }
            // The message, pulled 4 points up towards the symbol.
            Item {
                width: parent.width
                height: message.implicitHeight - 4
                Text {
                    id: message
                    x: 2
                    y: -4
                    width: parent.width - 2 * 2
                    text: root.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                }
            }
            Item {
                id: detailsHolder
                visible: root.hasDetails
                x: (parent.width - width) / 2
                width: childrenRect.width
                height: childrenRect.height
            }
        }
    }
}
