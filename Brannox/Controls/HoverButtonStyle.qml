import QtQuick
import QtQuick.Templates as T
import Brannox

// A plain label that grows under the pointer and shrinks while pressed; only the label is
// drawn, whatever `contentItem` it is given. Hover changes animate with the controls' spring,
// presses do not.
T.AbstractButton {
    id: control

    // The hover part of the scale; pressing overrides it.
    property real hoverScale: hovered ? 1.1 : 1.0
    readonly property real labelScale: pressed ? 0.95 : hoverScale

    hoverEnabled: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.family: Fonts.system

    Behavior on hoverScale {
        NumberAnimation { duration: SpringCurve.duration; easing: SpringCurve.easing }
    }
    Binding {
        target: control.contentItem
        property: "scale"
        value: control.labelScale
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: palette.windowText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
