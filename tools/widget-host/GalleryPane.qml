import QtQuick
import QtQuick.Controls.Basic as Basic
import Brannox

// Every control of the framework's first set, in one appearance (the pane's palette).
Rectangle {
    id: pane

    property string title
    property bool dark: false
    property WindowFocusStatus focusStatus
    // Shows the toast, so that a screenshot has it.
    function showToast() {
        toast.isShowing = true
    }

    palette.window: dark ? "#323232" : "#ECECEC"
    palette.windowText: dark ? "#F2F2F7" : "#1C1C1E"
    color: palette.window
    implicitWidth: columns.implicitWidth + 32
    implicitHeight: columns.implicitHeight + 32

    component Caption: Text {
        font.family: Fonts.system
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Resources.color("Primary60", ViewExtensions.isDark(palette.window))
    }

    Row {
    id: columns
    x: 16
    y: 16
    spacing: 32

    Column {
        id: column
        width: 488
        spacing: 10

        Text {
            text: pane.title
            font.family: Fonts.system
            font.pixelSize: 20
            font.weight: Font.Bold
            color: palette.windowText
        }

        Caption { text: "WINDOW FOCUS STATUS" }
        Row {
            spacing: 8
            Rectangle {
                width: 12; height: 12; radius: 6
                anchors.verticalCenter: parent.verticalCenter
                color: pane.focusStatus && pane.focusStatus.isKeyWindow ? "#34C759" : "#8E8E93"
            }
            Text {
                text: pane.focusStatus && pane.focusStatus.isKeyWindow ? "Key window"
                                                                        : "Not the key window"
                font.family: Fonts.system
                font.pixelSize: 13
                color: palette.windowText
            }
        }

        Caption { text: "ROUNDED BUTTON STYLE" }
        Row {
            spacing: 12
            RoundedButtonStyle {
                width: 56; height: 56; text: "Start"; stroked: true
                backgroundColor: Qt.rgba(0.56, 0.56, 0.58, 0.8)
            }
            RoundedButtonStyle {
                width: 56; height: 56; text: "Lap"; stroked: true; backgroundColor: "white"
            }
            RoundedButtonStyle {
                width: 56; height: 56; text: "Reset"; backgroundColor: "#FF9500"
            }
            RoundedButtonStyle {
                width: 56; height: 56; text: "Stop"; stroked: true; enabled: false
                backgroundColor: "#FF3B30"
            }
        }

        Caption { text: "COLORED BORDERED BUTTON, HOVER BUTTON, SYSTEM TOGGLE STYLE" }
        Row {
            spacing: 14
            ColoredBorderedButton {
                anchors.verticalCenter: parent.verticalCenter
                text: "Enable"
            }
            ColoredBorderedButton {
                anchors.verticalCenter: parent.verticalCenter
                text: "Restart"
                tintColor: Resources.color("TextReversed", ViewExtensions.isDark(palette.window))
            }
            HoverButton {
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "heart.fill"
                handler: function() { throw new Error("Hover button action failed") }
            }
            HoverButton {
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "square.and.arrow.up"
            }
            SystemToggleStyle { anchors.verticalCenter: parent.verticalCenter; checked: true }
            SystemToggleStyle { anchors.verticalCenter: parent.verticalCenter; checked: false }
            SystemToggleStyle {
                anchors.verticalCenter: parent.verticalCenter
                checked: true
                onColor: "white"
            }
        }

        Caption { text: "MESSAGE STATE VIEW, EMPTY STATE VIEW" }
        Row {
            spacing: 12
            MessageStateView {
                width: 239
                image: "music.note"
                text: "Please enable permissions to use this widget"
                ColoredBorderedButton { text: "Enable" }
            }
            EmptyStateView {
                anchors.verticalCenter: parent.verticalCenter
                image: "square.stack.3d.up.trianglebadge.exclamationmark"
                text: "No server found"
            }
        }

        Caption { text: "POPOVER BUTTON, TOAST, CONFETTI, MODAL WINDOW" }
        Row {
            spacing: 14
            ColoredBorderedButton {
                id: copyButton
                anchors.verticalCenter: parent.verticalCenter
                text: "Copy"
                onClicked: toast.isShowing = true
                Toast { id: toast; message: "Copied!"; duration: 1.5 }
            }
            ColoredBorderedButton {
                anchors.verticalCenter: parent.verticalCenter
                text: "Confetti"
                onClicked: ConfettiWindow.show()
            }
            ColoredBorderedButton {
                anchors.verticalCenter: parent.verticalCenter
                text: "Modal"
                onClicked: {
                    modal.x = pane.Window.window.x + 40
                    modal.y = pane.Window.window.y + 40
                    modal.show()
                }
            }
            PopoverButton {
                objectName: pane.dark ? "darkPopoverButton" : "lightPopoverButton"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "textformat.alt"
                systemImageSize: 22
                content: Component {
                    Text {
                        padding: 14
                        text: "Popover content"
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                }
            }
        }

        Caption { text: "VISUAL EFFECT VIEW, AUTO DARK MODE, CORNERS, SCROLLER, DRAGGER, SYMBOLS" }
        Row {
            spacing: 10
            Repeater {
                model: [VisualEffectView.Menu, VisualEffectView.HudWindow, VisualEffectView.Popover]
                VisualEffectView {
                    width: 48; height: 48
                    material: modelData
                    radius: 8
                }
            }
            Item {
                width: 48; height: 48
                AutoDarkMode { radius: 8 }
            }
            ContinuousCornerClip {
                width: 48; height: 48
                radius: 21 * 48 / 160
                color: Resources.color("AppCyan", ViewExtensions.isDark(palette.window))
            }
            Dragger { anchors.verticalCenter: parent.verticalCenter }
            Flickable {
                width: 48; height: 48
                contentHeight: 200
                clip: true
                Rectangle { width: 36; height: 200; color: "#30808080" }
                Basic.ScrollBar.vertical: CustomScroller {
                    policy: Basic.ScrollBar.AlwaysOn
                    knobColor: Qt.rgba(0, 0, 0, 0.2)
                }
            }
            Grid {
                columns: 4
                spacing: 4
                Repeater {
                    model: ["music.note", "xmark.circle.fill", "gearshape", "trash", "bell.fill",
                            "sun.max.fill", "cloud.rain.fill", "play.fill", "pause.fill",
                            "pin.fill", "magnifyingglass", "checkmark.circle"]
                    SymbolImage { name: modelData; size: 20 }
                }
            }
        }
    }

    // The second set: gauges, options building blocks, search fields, cached images, weekdays.
    Column {
        width: 420
        spacing: 10
        WindowFocusEnvironment.status: pane.focusStatus

        Item { width: 1; height: 27 }

        Caption { text: "RING GAUGE" }
        Row {
            spacing: 14
            Repeater {
                model: [0, 0.25, 0.6, 1, 1.4]
                GaugeView {
                    width: 56; height: 56
                    value: modelData
                    lineWidth: 7
                    foregroundColor: Resources.color("AppCyan", ViewExtensions.isDark(palette.window))
                    backgroundColor: Resources.color("GaugeBackground",
                                                     ViewExtensions.isDark(palette.window))
                }
            }
        }

        Caption { text: "OPTION LIST, SECTIONS, ROWS, SEPARATORS" }
        OptionList {
            width: 320
            ListSection {
                footer: "Sections are rounded panels; a footer wraps below the panel instead of widening it."
                ListRow {
                    title: "Play sound"
                    SystemToggleStyle { checked: true }
                }
                ListSeparator { leftPadding: 16 }
                ListRow {
                    title: "Repeat"
                    WeekdayPicker {
                        width: 150; height: 22
                        selectedDays: 62
                        selectionColor: Resources.color("AppCyan",
                                                        ViewExtensions.isDark(palette.window))
                    }
                }
                ListSeparator { leftPadding: 0 }
                ListRow {
                    SymbolImage { name: "bell.fill"; size: 17 }
                }
            }
            SingleCellSection {
                ColoredBorderedButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Delete"
                    tintColor: "#FF3B30"
                }
            }
        }

        Caption { text: "SEARCH FIELDS" }
        Row {
            spacing: 12
            SearchField {
                width: 180
                placeholder: "Photos"
                showsFocused: !pane.dark
                focusRingColor: Resources.color("AppCyan", ViewExtensions.isDark(palette.window))
            }
            CancellableSearchField {
                width: 180
                query: "Calculator"
                showsFocused: false
            }
        }

        Caption { text: "CACHED ASYNC IMAGE (NO ADDRESS, REFUSED ADDRESS), WEEKDAY PICKER" }
        Row {
            spacing: 12
            Repeater {
                model: ["", "file:///etc/hostname"]
                CachedAsyncImage {
                    id: cached
                    width: 48; height: 48
                    url: modelData
                    content: Component { StaticImage { image: cached.image } }
                    placeholder: Component {
                        Rectangle {
                            radius: 8
                            color: "#30808080"
                            SymbolImage {
                                anchors.centerIn: parent
                                name: "photo.stack"
                                size: 22
                            }
                        }
                    }
                }
            }
            WeekdayPicker {
                anchors.verticalCenter: parent.verticalCenter
                width: 220; height: 26
                selectedDays: 65
                selectionColor: Resources.color("AppCyan", ViewExtensions.isDark(palette.window))
            }
        }
    }
    }

    ModalWindow {
        id: modal
        content: Rectangle {
            implicitWidth: 260
            implicitHeight: 120
            radius: 14
            palette.window: pane.palette.window
            palette.windowText: pane.palette.windowText
            color: palette.window
            border.color: "#40808080"
            Column {
                anchors.centerIn: parent
                spacing: 10
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Drag me by the background"
                    font.family: Fonts.system
                    font.pixelSize: 13
                    color: palette.windowText
                }
                ColoredBorderedButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Done"
                    onClicked: ModalWindow.modalDismiss()
                }
            }
        }
    }
}
