import QtQuick
import Brannox

// One emoji of the grid: a click selects it, a double click copies it (and shows "Copied!"),
// the context menu copies or adds or removes the favourite.
Item {
    id: cell

    property string emojiId
    property string symbol
    property EmojiStore store
    property bool selected: false
    property color highlightColor: palette.highlight
    property bool isCopyToastPresented: false
    property bool isMenuPresented: false

    // The group the cell is listed in: a cell is named by it and its scalars, as
    // "recent-1F44D-1F3FD-Button", so that tools can find it.
    property string groupType

    signal clicked()

    objectName: {
        let name = groupType
        for (const scalar of symbol)
            name += "-" + scalar.codePointAt(0).toString(16).toUpperCase()
        return name + "-Button"
    }

    function copy() {
        store.copy(emojiId)
        isCopyToastPresented = true
    }

    Rectangle {
        objectName: "highlight"
        visible: cell.selected
        anchors.fill: parent
        anchors.margins: 1
        radius: 6
        color: Qt.alpha(cell.highlightColor, 0.1)
        border.width: 1
        border.color: cell.highlightColor
    }

    Text {
        anchors.centerIn: parent
        text: cell.symbol
        textFormat: Text.PlainText
        font.family: Fonts.emoji
        font.pixelSize: 25
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onSingleTapped: cell.clicked()
        onDoubleTapped: cell.copy()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: cell.isMenuPresented = true
    }

    // The menu and the toast are windows: made only while they show, not for every cell.
    Loader {
        active: cell.isMenuPresented
        sourceComponent: menuComponent
    }

    Component {
        id: menuComponent
    Popover {
        anchorItem: cell
        presented: true
        onDismissed: cell.isMenuPresented = false

        Column {
            padding: 6
            spacing: 2
            Repeater {
                model: [qsTr("Copy"), cell.store.isFavorite(cell.symbol)
                                      ? qsTr("Remove from Favorites")
                                      : qsTr("Add to Favorites")]
                delegate: Text {
                    required property string modelData
                    required property int index
                    objectName: "menuItem" + index
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    TapHandler {
                        onTapped: {
                            cell.isMenuPresented = false
                            if (index === 0)
                                cell.copy()
                            else
                                cell.store.toggleFavorite(cell.emojiId)
                        }
                    }
                }
            }
        }
    }
    }

    Loader {
        active: cell.isCopyToastPresented
        sourceComponent: Toast {
            target: cell
            message: qsTr("Copied!")
            isShowing: true
            onIsShowingChanged: if (!isShowing) cell.isCopyToastPresented = false
            duration: 1.5
        }
    }
}
