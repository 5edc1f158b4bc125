import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The browser's page: its toolbar (the same page stack as the widget: typing an address, back,
// forward and reload act on every window of the widget), the desktop-version, toolbar and
// automatic-refresh switches with the refresh interval while refreshing is on, then the
// default sections.
WidgetOptionsPage {
    id: root

    // Seconds between reloads and their titles, in the order offered.
    readonly property var intervals: [
        { seconds: 300, title: qsTr("5 Minutes") },
        { seconds: 600, title: qsTr("10 Minutes") },
        { seconds: 900, title: qsTr("15 Minutes") }
    ]
    function intervalTitle(seconds) {
        for (const choice of intervals) {
            if (choice.seconds === seconds)
                return choice.title
        }
        return ""
    }

    SingleCellSection {
        BrowserControlView {
            objectName: "browserControls"
            x: 8
            width: parent ? parent.width - 16 : implicitWidth
            viewModel: root.widget.viewModel
        }
    }

    ListSection {
        ToggleRow {
            title: qsTr("Desktop Version")
            switchName: "desktopVersionSwitch"
            onColor: palette.highlight
            checked: root.widget.desktopVersion
            onToggled: checked => root.widget.desktopVersion = checked
        }
        ListSeparator { leftPadding: 16 }
        ToggleRow {
            title: qsTr("Show Toolbar")
            switchName: "showToolbarSwitch"
            onColor: palette.highlight
            checked: root.widget.showToolbar
            onToggled: checked => root.widget.showToolbar = checked
        }
        ListSeparator { leftPadding: 16 }
        ToggleRow {
            title: qsTr("Auto Refresh")
            switchName: "autoRefreshSwitch"
            onColor: palette.highlight
            checked: root.widget.refreshEnabled
            onToggled: checked => root.widget.refreshEnabled = checked
        }
        ListSeparator {
            objectName: "intervalSeparator"
            leftPadding: 16
            visible: root.widget.refreshEnabled
        }
        ListRow {
            objectName: "intervalRow"
            title: qsTr("Interval")
            visible: root.widget.refreshEnabled

            T.AbstractButton {
                id: intervalButton
                objectName: "intervalButton"
                // A stored period that is none of the choices shows no choice.
                readonly property string shown: root.intervalTitle(root.widget.refresh)
                implicitWidth: intervalFace.implicitWidth
                implicitHeight: intervalFace.implicitHeight
                text: shown
                contentItem: Row {
                    id: intervalFace
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: intervalButton.shown
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 13
                        color: palette.windowText
                    }
                }
                onClicked: intervalMenu.presented = !intervalMenu.presented
            }
            Popover {
                id: intervalMenu
                anchorItem: intervalButton
                onDismissed: presented = false

                Column {
                    Repeater {
                        model: root.intervals
                        T.AbstractButton {
                            id: entry
                            required property var modelData
                            objectName: "interval-" + modelData.seconds
                            readonly property bool chosen: root.widget.refresh === modelData.seconds
                            width: 140
                            implicitHeight: 24
                            text: modelData.title
                            background: Rectangle {
                                radius: 4
                                color: entry.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                            }
                            contentItem: Row {
                                spacing: 4
                                leftPadding: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark"
                                    size: 12
                                    opacity: entry.chosen ? 1 : 0
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: entry.text
                                    textFormat: Text.PlainText
                                    font.family: Fonts.system
                                    font.pixelSize: 13
                                    color: palette.windowText
                                }
                            }
                            onClicked: {
                                intervalMenu.presented = false
                                root.widget.refresh = entry.modelData.seconds
                            }
                        }
                    }
                }
            }
        }
    }
}
