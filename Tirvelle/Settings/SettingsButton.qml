import QtQuick
import QtQuick.Templates as T
import Brannox

// A text button in the desktop's default look: a rounded, outlined face that darkens while
// pressed.
T.Button {
    id: control

    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    property color textColor: palette.windowText

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 24
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 5
        color: control.down ? (control.isDark ? "#5A5A5E" : "#D8D8DC")
                            : (control.isDark ? "#48484C" : "#FFFFFF")
        border.width: 1
        border.color: control.isDark ? "#5E5E62" : "#C8C8CC"
    }
    contentItem: Text {
        id: label
        text: control.text
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
