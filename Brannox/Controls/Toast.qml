import QtQuick
import Brannox

// A short message in a popover under its parent, hidden by a click on it or, `duration`
// seconds after it appears, by itself. The owner shows it by setting `isShowing`; the toast
// only ever sets it back to false. Every showing schedules its own hide, never cancelled, so
// an earlier deadline also ends a later showing.
Item {
    id: root

    property string message
    property bool isShowing: false
    property real duration: 1.5
    property Item target: parent

    Component {
        id: hideLater
        Timer {
            running: true
            onTriggered: {
                root.isShowing = false
                destroy()
            }
        }
    }

    Popover {
        id: popover
        anchorItem: root.target
        presented: root.isShowing
        onDismissed: root.isShowing = false
        onPresentedChanged: {
            if (presented)
                hideLater.createObject(root, { interval: Math.max(0, root.duration * 1000) })
        }

        Text {
            text: root.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            padding: 16
            font.family: Fonts.system
            font.pixelSize: 13
            color: palette.windowText
            TapHandler { onTapped: root.isShowing = false }
        }
    }
}
