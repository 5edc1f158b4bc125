import QtQuick
import Brannox
import Tirvelle

// The recorder of one global shortcut: shows its keys, or "Record Shortcut"; a click starts
// recording and the next key press with a modifier (or a function key) becomes the shortcut.
// Escape stops recording, Backspace or Delete removes the shortcut, as does the clear button.
// A shortcut another program holds is shown as taken.
Rectangle {
    id: root

    property string name
    property bool recording: false
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    // Read through the revision so that every change of a shortcut redraws the recorder.
    readonly property string keysText: SettingsContext.shortcutsRevision >= 0
                                       ? SettingsContext.shortcutText(name) : ""
    readonly property bool taken: SettingsContext.shortcutsRevision >= 0
                                  && SettingsContext.isShortcutTaken(name)

    implicitWidth: 170
    implicitHeight: 24
    radius: 6
    color: isDark ? "#3A3A3C" : "#FFFFFF"
    border.width: recording ? 2 : 1
    border.color: recording ? AppResources.color("AccentColor", isDark)
                            : (taken ? "#FF3B30" : (isDark ? "#5E5E62" : "#C8C8CC"))
    activeFocusOnTab: true

    onActiveFocusChanged: if (!activeFocus) recording = false

    Text {
        objectName: "keys"
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        width: parent.width - 36
        elide: Text.ElideRight
        text: root.recording ? "Type Shortcut"
                             : (root.keysText === "" ? "Record Shortcut"
                                                     : root.keysText + (root.taken ? " (taken)" : ""))
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: root.taken && !root.recording ? "#FF3B30"
                                             : (root.keysText === "" || root.recording
                                                ? AppResources.color("Primary60", root.isDark)
                                                : palette.windowText)
    }
    SymbolImage {
        objectName: "clearButton"
        visible: root.keysText !== "" && !root.recording
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        name: "xmark.circle.fill"
        size: 15
        opacity: 0.5
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: SettingsContext.clearShortcut(root.name)
        }
    }
    TapHandler {
        onTapped: {
            root.recording = !root.recording
            root.forceActiveFocus()
        }
    }
    Keys.onPressed: event => {
        if (!root.recording)
            return
        event.accepted = true
        if (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier) {
            root.recording = false
        } else if ((event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete)
                   && event.modifiers === Qt.NoModifier) {
            SettingsContext.clearShortcut(root.name)
            root.recording = false
        } else if (SettingsContext.recordShortcut(root.name, event.key, event.modifiers)) {
            root.recording = false
        }
    }
}
