import QtQuick
import Brannox

// A borderless search field: a magnifying glass, the text (the caller's `query`, edited in
// place), and the accessory (the children) after it. It takes the keyboard focus when it comes
// on screen unless `showsFocused` is false; Escape empties the text and gives up the focus.
// With a `focusRingColor`, a ring shows while the field has the focus and its window is the
// key window (the `WindowFocusEnvironment.status` around it).
Item {
    id: field

    property string query
    property string placeholder
    property bool showsFocused: true
    // None (null) draws no ring.
    property var focusRingColor: null
    default property alias accessory: accessoryRow.data
    readonly property bool isFocused: input.activeFocus
    // The status is read only when a ring could show, so hosts without a ring need none.
    readonly property bool showsFocusRing: isFocused && focusRingColor !== null
                                           && focusRingColor !== undefined
                                           && WindowFocusEnvironment.status !== null
                                           && WindowFocusEnvironment.status.isKeyWindow

    function takeFocus() {
        if (showsFocused)
            input.forceActiveFocus()
    }

    implicitWidth: 200
    implicitHeight: Math.max(input.implicitHeight, accessoryRow.implicitHeight, 12) + 12
    Component.onCompleted: takeFocus()
    onVisibleChanged: if (visible) takeFocus()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Resources.color("Text", ViewExtensions.isDark(palette.window))
        opacity: 0.1
    }

    Row {
        id: content
        x: 6
        width: parent.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SymbolImage {
            name: "magnifyingglass"
            size: 12
            leftPadding: 5
            width: 17
            height: 12
            opacity: 0.8
            anchors.verticalCenter: parent.verticalCenter
        }

        TextInput {
            id: input
            objectName: "input"
            width: content.width - 17 - accessoryRow.width - content.spacing * 2
            anchors.verticalCenter: parent.verticalCenter
            text: field.query
            onTextEdited: field.query = text
            clip: true
            font.family: Fonts.system
            font.pixelSize: 13
            color: palette.windowText
            selectByMouse: true
            Keys.onEscapePressed: {
                field.query = ""
                input.focus = false
            }

            Text {
                objectName: "placeholder"
                visible: input.text === "" && field.placeholder !== ""
                text: field.placeholder
                textFormat: Text.PlainText
                font: input.font
                color: palette.windowText
                opacity: 0.4
            }
        }

        Row {
            id: accessoryRow
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // A 3-point line straddling the field's edge.
    Rectangle {
        objectName: "focusRing"
        visible: field.showsFocusRing
        x: -1.5
        y: -1.5
        width: parent.width + 3
        height: parent.height + 3
        radius: 7.5
        color: "transparent"
        border.width: 3
        border.color: field.focusRingColor ? field.focusRingColor : "transparent"
        opacity: 0.5
    }
}
