import QtQuick
import Brannox
import Tirvelle

// The settings window's content: the sidebar of pages with the application's name and version
// under it, and the page of the router's current tab with the back and forward buttons above
// it. Choosing a page in the sidebar navigates the router; back and forward walk its history.
Rectangle {
    id: root

    required property var router
    readonly property bool isDark: ViewExtensions.isDark(palette.window)
    readonly property color yellow: AppResources.color("AppYellow", isDark)
    readonly property color secondary: AppResources.color("Primary60", isDark)
    readonly property var titles: ({
        update: "Update available", general: "General", appearance: "Appearance",
        shortcuts: "Shortcuts", support: "Support", about: "About"
    })
    readonly property var icons: ({
        update: "arrowshape.down.circle", general: "gearshape", appearance: "paintbrush",
        shortcuts: "command", support: "bubble.left.and.bubble.right", about: "bolt"
    })
    readonly property var visibleTabs: (SettingsContext.hasUpdate ? ["update"] : [])
                                       .concat(["general", "appearance", "shortcuts", "support",
                                                "about"])
    readonly property string title: router.currentTab === "" ? "" : titles[router.currentTab]

    implicitWidth: 700
    implicitHeight: 635
    color: palette.window
    // Escape and the platform's close keys (Ctrl+W) close the window; a control that takes
    // them first (a shortcut being recorded) keeps them.
    focus: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.matches(StandardKey.Close)) {
            event.accepted = true
            if (root.Window.window)
                root.Window.window.close()
        }
    }

    Rectangle {
        id: sidebar
        objectName: "sidebar"
        width: 200
        height: parent.height
        color: root.isDark ? "#2A2A2C" : "#E4E4E8"

        Column {
            y: 12
            x: 8
            width: parent.width - 16
            spacing: 2

            Repeater {
                model: root.visibleTabs

                Rectangle {
                    id: tabRow
                    required property string modelData
                    readonly property bool selected: root.router.currentTab === modelData
                    objectName: "tab-" + modelData
                    width: parent.width
                    height: 28
                    radius: 6
                    color: selected ? Qt.alpha(root.yellow, 0.85) : "transparent"

                    SymbolImage {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        name: root.icons[tabRow.modelData]
                        size: 15
                        color: tabRow.selected ? "#1C1C1E" : root.yellow
                    }
                    Text {
                        x: 34
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.titles[tabRow.modelData]
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: tabRow.selected ? "#1C1C1E" : palette.windowText
                    }
                    Rectangle {
                        objectName: "badge"
                        visible: tabRow.modelData === "update"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 16
                        radius: 8
                        color: root.isDark ? "#48484A" : "#C7C7CC"
                        Text {
                            anchors.centerIn: parent
                            text: "1"
                            font.family: Fonts.system
                            font.pixelSize: 11
                            color: palette.windowText
                        }
                    }
                    TapHandler { onTapped: root.router.navigateTo(tabRow.modelData) }
                }
            }
        }

        Row {
            objectName: "sidebarFooter"
            x: 16
            width: parent.width - 32
            y: parent.height - 16 - height
            height: 16
            spacing: 6

            Image {
                width: 16
                height: 16
                source: AppResources.image("SettingsIcon")
                sourceSize: Qt.size(32, 32)
                fillMode: Image.PreserveAspectFit
            }
            Text {
                id: footerName
                objectName: "footerName"
                anchors.verticalCenter: parent.verticalCenter
                text: SettingsContext.appName
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 11
                color: root.secondary
            }
            Item {
                width: parent.width - 16 - footerName.width - footerVersion.width - 18
                height: 1
            }
            Text {
                id: footerVersion
                objectName: "footerVersion"
                anchors.verticalCenter: parent.verticalCenter
                text: SettingsContext.appVersion
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 10
                color: root.secondary
            }
        }
    }

    Item {
        id: toolbar
        x: sidebar.width
        width: parent.width - sidebar.width
        height: 44

        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Repeater {
                model: [{ name: "back", symbol: "chevron.left" },
                        { name: "forward", symbol: "chevron.right" }]

                Rectangle {
                    id: navButton
                    required property var modelData
                    readonly property bool isEnabled: modelData.name === "back"
                                                      ? root.router.canGoBack
                                                      : root.router.canGoForward
                    objectName: modelData.name + "Button"
                    width: 28
                    height: 24
                    radius: 5
                    color: hover.hovered && isEnabled ? Qt.alpha(palette.windowText, 0.08)
                                                      : "transparent"
                    opacity: isEnabled ? 1 : 0.3

                    SymbolImage {
                        anchors.centerIn: parent
                        name: navButton.modelData.symbol
                        size: 18
                        color: root.yellow
                    }
                    HoverHandler { id: hover }
                    TapHandler {
                        enabled: navButton.isEnabled
                        onTapped: navButton.modelData.name === "back" ? root.router.goBack()
                                                                      : root.router.goForward()
                    }
                }
            }
            Text {
                objectName: "pageTitle"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                text: root.title
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 15
                font.bold: true
                color: palette.windowText
            }
        }
    }

    Flickable {
        id: pageArea
        objectName: "pageArea"
        x: sidebar.width
        y: toolbar.height
        width: parent.width - sidebar.width
        height: parent.height - toolbar.height
        clip: true
        contentWidth: width
        contentHeight: page.item ? page.item.implicitHeight : 0
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: page
            objectName: "page"
            width: pageArea.width
            source: root.router.currentTab === "" ? ""
                    : Qt.resolvedUrl(({
                        update: "UpdateSettingsView.qml", general: "GeneralSettingsView.qml",
                        appearance: "AppearanceSettingsView.qml",
                        shortcuts: "ShortcutsSettingsView.qml",
                        support: "SupportSettingsView.qml", about: "AboutSettingsView.qml"
                    })[root.router.currentTab])
            onLoaded: pageArea.contentY = 0
        }
    }

    CustomScroller {
        orientation: Qt.Vertical
        x: parent.width - width
        y: pageArea.y
        height: pageArea.height
        visible: pageArea.contentHeight > pageArea.height
        knobColor: Qt.alpha(palette.windowText, 0.35)
        size: pageArea.visibleArea.heightRatio
        position: pageArea.visibleArea.yPosition
        onPositionChanged: if (pressed) pageArea.contentY = position * pageArea.contentHeight
    }
}
