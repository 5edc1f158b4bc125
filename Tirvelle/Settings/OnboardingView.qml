import QtQuick
import Brannox
import Tirvelle

// The intro screens: three pages with back and next buttons and a page indicator; next on the
// last page closes the window. The last page's switch registers starting at login at once.
Item {
    id: root

    property var pages: ["desktopWidgets", "menuBarIcon", "startAutomatically"]
    property string currentPage: "desktopWidgets"
    property bool isForward: true
    readonly property var content: ({
        desktopWidgets: { image: "Welcome01", title: "Desktop Widgets",
                          subtitle: "Widgets live on your desktop behind open apps." },
        menuBarIcon: { image: "Welcome02", title: "Menubar Icon",
                       subtitle: "Add widgets, access preferences and get support through the menubar icon." },
        startAutomatically: { image: "Welcome03", title: "Start Automatically",
                              subtitle: "Make Tirvelle a part of your every day! Enjoy!" }
    })

    function next() {
        const i = pages.indexOf(currentPage)
        if (i < 0)
            return
        isForward = true
        if (i + 1 >= pages.length)
            ModalWindow.modalDismiss()
        else
            currentPage = pages[i + 1]
    }
    function back() {
        if (pages.length === 0 || pages[0] === currentPage)
            return
        const i = pages.indexOf(currentPage, 1)
        if (i < 0)
            return
        isForward = false
        currentPage = pages[i - 1]
    }

    /// Without a compositor the card is drawn opaque; its window is cut to the corners.
    property bool opaque: false
    readonly property real cornerRadius: 21

    implicitWidth: 400
    implicitHeight: stack.implicitHeight

    onCurrentPageChanged: {
        entering.from = isForward ? width : -width
        entering.restart()
    }

    VisualEffectView {
        anchors.fill: parent
        material: VisualEffectView.Sidebar
        opaque: root.opaque
        radius: root.cornerRadius
    }

    Column {
        id: stack
        width: parent.width

        Item {
            id: pageArea
            width: parent.width
            height: 440
            clip: true

            OnboardingPageView {
                id: page
                objectName: "page"
                width: pageArea.width
                height: pageArea.height
                y: 20
                imageResource: root.content[root.currentPage].image
                title: root.content[root.currentPage].title
                subtitle: root.content[root.currentPage].subtitle

                Row {
                    objectName: "launchAtLoginRow"
                    visible: root.currentPage === "startAutomatically"
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 8

                    Text {
                        id: turnOn
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Turn on :)"
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    Item {
                        width: parent.width - turnOn.width - launchToggle.width - 16
                        height: 1
                    }
                    SettingsToggle {
                        id: launchToggle
                        objectName: "launchAtLogin"
                        onColor: AppResources.color("AccentColor", AppResources.dark)
                        isOn: SettingsContext.launchAtLogin.enabled
                        onSwitched: on => SettingsContext.launchAtLogin.enabled = on
                    }
                }
            }
            ParallelAnimation {
                id: entering
                property real from: 0
                NumberAnimation { target: page; property: "x"; from: entering.from; to: 0; duration: 350; easing.type: Easing.InOutQuad }
                NumberAnimation { target: page; property: "opacity"; from: 0; to: 1; duration: 350 }
            }
        }

        Row {
            x: 20
            width: parent.width - 40
            height: 44 + 20

            Image {
                id: backButton
                objectName: "backButton"
                anchors.top: parent.top
                source: AppResources.image("welcome-back")
                opacity: root.currentPage === root.pages[0] ? 0 : 1
                TapHandler { onTapped: root.back() }
            }
            Item {
                width: (parent.width - backButton.width - nextButton.width - indicator.width) / 2
                height: 1
            }
            Row {
                id: indicator
                objectName: "pageIndicator"
                anchors.top: parent.top
                anchors.topMargin: (backButton.height - height) / 2
                spacing: 10
                Repeater {
                    model: root.pages
                    Rectangle {
                        required property string modelData
                        objectName: "dot-" + modelData
                        width: 10
                        height: 10
                        radius: 5
                        color: modelData === root.currentPage ? "#FFCC00" : "#8E8E93"
                    }
                }
            }
            Item {
                width: (parent.width - backButton.width - nextButton.width - indicator.width) / 2
                height: 1
            }
            Image {
                id: nextButton
                objectName: "nextButton"
                anchors.top: parent.top
                source: AppResources.image(root.currentPage === "startAutomatically"
                                           ? "welcome-done" : "welcome-next")
                TapHandler { onTapped: root.next() }
            }
        }
    }
}
