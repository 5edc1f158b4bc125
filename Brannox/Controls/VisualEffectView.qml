import QtQuick
import Brannox

// A translucent backdrop in the tone of a material. Plain X11 has no blur of what lies behind a
// window, so the material is a translucent fill in its light or dark tone; it stays the same
// whatever the window's focus.
Rectangle {
    id: root

    enum Material {
        Titlebar = 3,
        Selection = 4,
        Menu = 5,
        Popover = 6,
        Sidebar = 7,
        HeaderView = 10,
        Sheet = 11,
        WindowBackground = 12,
        HudWindow = 13,
        FullScreenUI = 15,
        ToolTip = 17,
        ContentBackground = 18,
        UnderWindowBackground = 21,
        UnderPageBackground = 22
    }

    property int material: VisualEffectView.Menu
    /// The tone at full strength, for a window without a compositor (where the translucent
    /// fill would come out over black).
    property bool opaque: false
    readonly property bool isDark: ViewExtensions.isDark(palette.window)

    // [light, dark] tone of each material.
    readonly property var tones: ({
        3: ["#E8E8E8", "#2D2D2D"], 4: ["#D5E3F8", "#2A3D5A"], 5: ["#F0F0F0", "#282828"],
        6: ["#F6F6F6", "#2C2C2E"], 7: ["#E4E4E6", "#232325"], 10: ["#FFFFFF", "#1E1E1E"],
        11: ["#F2F2F2", "#2A2A2A"], 12: ["#ECECEC", "#323232"], 13: ["#D9D9D9", "#1C1C1C"],
        15: ["#EBEBEB", "#202020"], 17: ["#F7F7F7", "#2F2F2F"], 18: ["#FFFFFF", "#1E1E1E"],
        21: ["#E0E0E0", "#1A1A1A"], 22: ["#E6E6E6", "#242424"]
    })
    readonly property var tone: tones[material] !== undefined ? tones[material] : tones[5]

    color: Qt.alpha(tone[isDark ? 1 : 0], opaque ? 1 : 0.82)
}
