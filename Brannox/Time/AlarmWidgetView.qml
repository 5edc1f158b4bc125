import QtQuick
import Brannox

// The alarm: its time with the AM/PM marker, the label and the on/off switch, and below the
// repeat days and the sound. Small stacks everything in one column; medium puts the switch
// beside the time and the two detail lines side by side. The model keeps the texts, checks its
// planned request and rings; while it rings a panel with stop (and snooze) covers the card,
// the animation module coming in only then.
WidgetContentView {
    id: view

    property AlarmWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property color detailColor: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.55)


    Item {
        id: face
        objectName: "face"
        readonly property real padding: view.compact ? 18 : 26
        x: padding
        y: padding
        width: view.width - 2 * padding
        height: view.height - 2 * padding

        // A column in the small size, a row in the medium one.
        Grid {
            objectName: "topGroup"
            columns: view.compact ? 1 : 2
            // The small face has no room for 15 above the switch and the details below it.
            spacing: view.compact ? 8 : 15

            Column {
                spacing: view.compact ? 0 : 5
                width: view.compact ? face.width : face.width - 15 - activeSwitch.width

                Row {
                    spacing: view.compact ? 2 : 8
                    Text {
                        objectName: "timeText"
                        text: view.widget ? view.widget.timeText : ""
                        textFormat: Text.PlainText
                        color: view.textColor
                        font.family: Fonts.system
                        font.pixelSize: view.compact ? 30 : 48
                    }
                    Text {
                        objectName: "amPmText"
                        visible: text !== ""
                        topPadding: view.compact ? 4 : 7
                        text: view.widget ? view.widget.amPmText : ""
                        textFormat: Text.PlainText
                        color: view.textColor
                        font.family: Fonts.system
                        font.pixelSize: view.compact ? 13 : 20
                    }
                }
                Text {
                    objectName: "labelText"
                    width: parent.width
                    elide: Text.ElideRight
                    text: view.widget ? WidgetLabel.shown(view.widget.label) : ""
                    textFormat: Text.PlainText
                    color: view.detailColor
                    font.family: Fonts.system
                    font.pixelSize: 13
                }
            }
            SystemToggleStyle {
                id: activeSwitch
                objectName: "switchButton"
                // Its accessible name; the switch draws no text.
                text: checked ? qsTr("On") : qsTr("Off")
                onColor: view.widget ? view.widget.color : view.widgetColor
                checked: view.widget ? view.widget.isActive : false
                onToggled: view.widget.isActive = checked
            }
        }

        Grid {
            objectName: "detailsGroup"
            anchors.bottom: parent.bottom
            columns: view.compact ? 1 : 2
            spacing: view.compact ? 4 : 10

            Text {
                objectName: "repeatText"
                width: Math.min(implicitWidth, view.compact ? face.width : face.width / 2)
                maximumLineCount: 1
                elide: Text.ElideRight
                text: qsTr("Repeat: %1").arg(view.widget ? view.widget.repeatText : "")
                textFormat: Text.PlainText
                color: view.detailColor
                font.family: Fonts.system
                font.pixelSize: 11
            }
            Text {
                objectName: "soundText"
                text: qsTr("Sound: %1").arg(view.widget ? view.widget.soundName : "")
                textFormat: Text.PlainText
                color: view.detailColor
                font.family: Fonts.system
                font.pixelSize: 11
            }
        }
    }

    // The whole card: any smaller, it left bands of the face's colour above and below and its
    // corners showed inside the card's.
    Loader {
        objectName: "ringingPanel"
        anchors.fill: parent
        active: view.widget ? view.widget.isRinging : false
        source: "AlarmRingingPanel.qml"
        onLoaded: {
            item.widget = Qt.binding(() => view.widget)
            item.compact = Qt.binding(() => view.compact)
            item.widgetColor = Qt.binding(() => view.widgetColor)
        }
    }
}
