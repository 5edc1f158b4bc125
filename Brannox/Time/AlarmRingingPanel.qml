import QtQuick
import Brannox

// What covers a ringing alarm: the "alarm" animation, the label, and the snooze (when allowed)
// and stop buttons, centred in the size it is given. The buttons share the row, each circle
// centred in its share.
Rectangle {
    id: panel

    property AlarmWidget widget
    property bool compact: false
    property color widgetColor: "white"

    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    readonly property real buttonHeight: compact ? 30 : 50

    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.height + 32
    // The widget card's corners (its window is cut to them).
    radius: 21
    color: {
        const c = Resources.color("TextReversed", isDark)
        return Qt.rgba(c.r, c.g, c.b, 0.95)
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: panel.width - 32
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.compact ? 30 : 40
            height: width
            VectorAnimationPlayer {
                id: animation
                objectName: "alarmAnimation"
                anchors.fill: parent
                loops: VectorAnimationPlayer.Infinite
                autoPlay: true
                source: AlarmAnimation.source(panel.widgetColor)
            }
        }
        Text {
            objectName: "ringingLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            elide: Text.ElideRight
            text: panel.widget ? WidgetLabel.shown(panel.widget.label) : ""
            textFormat: Text.PlainText
            color: Resources.color("Text", panel.isDark)
            font.family: Fonts.system
            font.pixelSize: 10
            font.weight: Font.Medium
        }
        Row {
            id: buttons
            readonly property int count: snoozeShare.visible ? 2 : 1
            readonly property real share: (width - (count - 1) * spacing) / count
            width: parent.width
            spacing: 8
            Item {
                id: snoozeShare
                visible: panel.widget ? panel.widget.isSnoozeAllowed : false
                width: buttons.share
                height: panel.buttonHeight
                RoundedButtonStyle {
                    objectName: "snoozeButton"
                    anchors.centerIn: parent
                    width: panel.buttonHeight
                    height: panel.buttonHeight
                    backgroundColor: "gray"
                    textColor: "white"
                    alternateColor: "black"
                    text: Symbols.glyph("zzz")
                    font.family: Symbols.fontFamily
                    font.pixelSize: panel.compact ? 13 : 18
                    onClicked: panel.widget.snoozeRinging()
                }
            }
            Item {
                width: buttons.share
                height: panel.buttonHeight
                RoundedButtonStyle {
                    objectName: "stopButton"
                    anchors.centerIn: parent
                    width: panel.buttonHeight
                    height: panel.buttonHeight
                    backgroundColor: panel.widgetColor
                    textColor: "white"
                    alternateColor: "black"
                    text: Symbols.glyph("xmark")
                    font.family: Symbols.fontFamily
                    font.pixelSize: panel.compact ? 13 : 18
                    onClicked: panel.widget.stopRinging()
                }
            }
        }
    }
}
