import QtQuick
import QtQuick.Templates as T
import Brannox

// A plain button that opens `content` in a popover below it and closes it on a second click;
// `phaseChanged` tells the owner each opening (true) and closing (false). The owner cannot
// open it itself; content that is done (a choice made in it) closes it with `dismissPopover()`,
// as a click outside would.
Item {
    id: root

    // The button's face; `systemImage` is the shorthand for a symbol face.
    property Component label: systemImage.length > 0 ? symbolLabel : null
    property string systemImage
    property real systemImageSize: 15
    // The popover's content, made while the popover is open.
    property Component content
    readonly property bool isPopoverPresented: state.isPopoverPresented

    signal phaseChanged(bool isPresented)

    function dismissPopover() {
        state.popoverDidClose();
    }

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    PopoverButtonState {
        id: state
        onPhaseChanged: (isPresented) => root.phaseChanged(isPresented)
    }

    Component {
        id: symbolLabel
        SymbolImage { name: root.systemImage; size: root.systemImageSize }
    }

    T.AbstractButton {
        id: button
        anchors.fill: parent
        implicitWidth: face.implicitWidth
        implicitHeight: face.implicitHeight
        contentItem: Loader { id: face; sourceComponent: root.label }
        onClicked: state.toggle()
    }

    Popover {
        anchorItem: button
        presented: state.isPopoverPresented
        onDismissed: state.popoverDidClose()
        Loader {
            active: state.isPopoverPresented
            sourceComponent: root.content
        }
    }
}
