import QtQuick
import QtQuick.Window
import Brannox

// The calculator: the operation and result lines, the operator keys and, at the large size,
// the keypad. Clicks and, while the window is the key window, typed keys edit the display,
// which lives and dies with this view.
WidgetContentView {
    id: view

    property CalculatorWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    // Only the large size has room for the keypad.
    readonly property bool showsKeypad: widget ? widget.rows > 1 : false
    // The window's status from the host, else one of our own for the window we are in.
    readonly property WindowFocusStatus providedStatus: WindowFocusEnvironment.status
    readonly property WindowFocusStatus focusStatus: providedStatus ? providedStatus : ownStatus
    readonly property bool isKeyWindow: focusStatus ? focusStatus.isKeyWindow : false
    readonly property color operatorTextColor:
        ViewExtensions.checkingInterference("white", widgetColor, "black")
    readonly property alias display: display

    // The width of a key in `column` of a row `width` wide with 1-point gaps. Keys start and
    // end on whole points: at fractional edges a gap can vanish as drawn.
    function keyWidth(column, columns, width) {
        const edge = i => Math.round(i * (width + 1) / columns)
        return edge(column + 1) - edge(column) - 1
    }

    CalculatorWidgetDisplay {
        id: display
    }
    WindowFocusStatus {
        id: ownStatus
        window: view.providedStatus ? null : view.Window.window
    }
    CalculatorWidgetKeyMonitor {
        window: view.Window.window
        isKeyWindow: view.isKeyWindow
        onKeyPressed: key => display.setOperation(key)
    }

    Column {
        id: displayBlock
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        Item { width: 1; height: 16 }
        Row {
            anchors.right: parent.right
            width: parent.width
            spacing: 4
            layoutDirection: Qt.RightToLeft

            SymbolImage {
                id: clearButton
                objectName: "clearButton"
                visible: display.operationLabel.length > 0
                name: "xmark.circle.fill"
                size: 11
                color: "gray"
                anchors.verticalCenter: parent.verticalCenter
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: display.clear()
                }
            }
            Text {
                objectName: "operationLabel"
                width: parent.width - (clearButton.visible ? clearButton.width + 4 : 0)
                text: display.operationLabel
                font.family: Fonts.system
                font.pixelSize: view.compact ? 12 : 16
                color: Resources.color("CalculatorSecondary", view.isDark)
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }
        }
        Text {
            objectName: "resultLabel"
            width: parent.width
            height: view.compact ? 33 : 50
            text: display.resultLabel
            font.family: Fonts.system
            font.weight: Font.Thin
            font.pixelSize: view.compact ? 30 : 45
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            color: palette.windowText
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            objectName: "keyboardHint"
            anchors.right: parent.right
            height: view.compact ? 10 : 14
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height * 2
            source: Resources.image(view.compact ? "calculator-keyboard-small"
                                                 : "calculator-keyboard-large")
            opacity: view.isKeyWindow ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 250 }
            }
        }
    }

    Column {
        id: keyArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 1

        Grid {
            id: operators
            objectName: "operatorPanel"
            width: parent.width
            columns: view.compact ? 2 : 4
            spacing: 1
            readonly property real keyHeight: view.compact ? 29.5 : 42

            Repeater {
                model: ["+", "−", "×", "÷"]
                CalculatorButtonStyle {
                    required property string modelData
                    required property int index
                    objectName: "key " + modelData
                    width: view.keyWidth(index % operators.columns, operators.columns,
                                         operators.width)
                    height: operators.keyHeight
                    title: modelData
                    background: view.widgetColor
                    textColor: view.operatorTextColor
                    fontSize: view.compact ? 23 : 26
                    onClicked: title => display.setOperation(title)
                }
            }
        }
        Grid {
            id: keypad
            objectName: "keypad"
            visible: view.showsKeypad
            width: parent.width
            columns: 4
            spacing: 1
            readonly property real keyHeight: 30

            Repeater {
                model: view.showsKeypad ? ["7", "8", "9", "(", "4", "5", "6", ")",
                                           "1", "2", "3", "%", ".", "0", "±", "⌫"] : []
                CalculatorButtonStyle {
                    required property string modelData
                    required property int index
                    objectName: "key " + modelData
                    width: view.keyWidth(index % 4, 4, keypad.width)
                    height: keypad.keyHeight
                    title: modelData
                    background: Resources.color(index % 4 === 3 ? "CalculatorSecondaryButtonBackground"
                                                                : "CalculatorPrimaryButtonBackground",
                                                view.isDark)
                    textColor: "white"
                    fontSize: 21
                    onClicked: title => display.setOperation(title)
                }
            }
        }
    }
}
