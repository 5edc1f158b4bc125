import QtQuick
import QtQuick.Templates as T
import Brannox

// The emoji widget's face: a search field, the group bar (not on the small size), and every
// group under its header in a lazy grid. One click highlights an emoji, a double click copies
// it; the cell's menu copies and adds or removes a favourite. Each view has its own store.
WidgetContentView {
    id: view

    property EmojiWidget widget
    property string selectedEmoji: ""
    property string selectedGroup: ""
    property string searchTerm: ""

    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property int columns: !widget ? 8
                                 : widget.sizeType === Brannox.WidgetSizeType.small ? 4
                                 : widget.sizeType === Brannox.WidgetSizeType.xLandscapeLarge ? 14
                                 : 8
    readonly property real padding: compact ? 10 : 12
    readonly property alias store: emojiStore
    readonly property alias grid: grid
    // The group bar marks the chosen group, else the first one.
    readonly property string currentGroup: selectedGroup !== "" ? selectedGroup
                                         : emojiStore.groupBar.length > 0 ? emojiStore.groupBar[0].type : ""

    EmojiStore {
        id: emojiStore
        widget: view.widget
    }

    EmojiGridModel {
        id: gridModel
        store: emojiStore
        columns: view.columns
    }

    onSearchTermChanged: emojiStore.search(searchTerm)
    onSelectedGroupChanged: {
        const row = gridModel.rowOfGroup(selectedGroup)
        if (row >= 0)
            grid.positionViewAtIndex(row, ListView.Beginning)
    }

    Connections {
        target: view.widget
        function onSkinToneChanged() { emojiStore.updateSkinTone(view.widget.skinTone) }
    }

    Column {
        id: header
        x: view.padding
        y: view.padding
        width: view.width - 2 * view.padding
        spacing: 8

        CancellableSearchField {
            objectName: "searchField"
            width: parent.width
            query: view.searchTerm
            onQueryChanged: view.searchTerm = query
            placeholder: "Search..."
            showsFocused: true
            focusRingColor: view.widgetColor
        }

        Row {
            objectName: "groupBar"
            visible: !view.compact
            width: parent.width
            height: visible ? 24 : 0
            spacing: 6

            Repeater {
                model: view.compact ? [] : emojiStore.groupBar
                delegate: Item {
                    required property var modelData
                    readonly property bool marked: modelData.type === view.currentGroup
                    objectName: "groupIcon-" + modelData.type
                    width: (parent.width - 6 * (emojiStore.groupBar.length - 1))
                           / Math.max(1, emojiStore.groupBar.length)
                    height: 24

                    EmojiGroupIcon {
                        anchors.fill: parent
                        anchors.margins: 4
                        name: modelData.icon
                        color: parent.marked ? view.widgetColor : palette.windowText
                    }
                    TapHandler {
                        onTapped: view.selectedGroup = modelData.type
                    }
                }
            }
        }
    }

    Rectangle {
        id: divider
        x: view.padding
        y: header.y + header.height + 6
        width: view.width - 2 * view.padding
        height: 1
        color: palette.windowText
        opacity: 0.15
    }

    // The columns keep their 37-point minimum: where that is wider than the space inside the
    // padding (four columns on the small size), the grid stays centred and reaches into the
    // padding, so that no column is cut.
    ListView {
        id: grid
        objectName: "emojiGrid"
        x: (view.width - width) / 2
        y: divider.y + divider.height
        width: Math.min(view.width, Math.max(view.width - 2 * view.padding, 37 * view.columns))
        height: view.height - y
        clip: true
        model: gridModel
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        // Only the rows shown are made (and reused while scrolling): a cell is many objects,
        // and every widget's grid would otherwise keep several screens of them.
        cacheBuffer: 0
        readonly property real cellWidth: Math.max(37, width / view.columns)
        contentWidth: Math.max(width, cellWidth * view.columns)
        flickableDirection: Flickable.AutoFlickIfNeeded

        T.ScrollBar.vertical: CustomScroller {
            knobColor: palette.windowText
            opacity: 0.35
        }

        delegate: Item {
            id: row
            required property bool isHeader
            required property string title
            required property string groupType
            required property var emojis
            width: grid.cellWidth * view.columns
            height: isHeader ? headerText.implicitHeight + 10 : 37

            Text {
                id: headerText
                objectName: "groupHeader"
                visible: row.isHeader
                y: 10
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: view.compact ? 10 : 11
                color: view.textColor
                opacity: 0.5
            }

            Row {
                visible: !row.isHeader
                Repeater {
                    model: row.isHeader ? [] : row.emojis
                    delegate: EmojiView {
                        required property var modelData
                        width: grid.cellWidth
                        height: 37
                        emojiId: modelData.id
                        groupType: row.groupType
                        symbol: modelData.symbol
                        store: emojiStore
                        selected: view.selectedEmoji === modelData.id
                        highlightColor: view.widgetColor
                        onClicked: view.selectedEmoji = modelData.id
                    }
                }
            }
        }
    }
}
