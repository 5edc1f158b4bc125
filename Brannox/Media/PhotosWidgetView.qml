import QtQuick
import QtQuick.Window
import Brannox

// The photos widget: the current picture filling the widget (or fitted in its own ratio), the
// hover controls (share, shuffle, back, forward, repeat), a click for the next picture and,
// while the window is the key window, the arrow keys. The pictures and their history live in
// this view's sequence and go with it.
WidgetContentView {
    id: view

    objectName: "photosWidgetView"

    property PhotosWidget widget

    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property bool multipleItems: widget ? widget.isMultipleItems : false
    readonly property WindowFocusStatus providedStatus: WindowFocusEnvironment.status
    readonly property WindowFocusStatus focusStatus: providedStatus ? providedStatus : ownStatus
    readonly property bool isKeyWindow: focusStatus ? focusStatus.isKeyWindow : false
    readonly property alias sequence: sequence
    readonly property bool isMenuOpen: controlsLoader.item ? controlsLoader.item.isMenuOpen : false
    readonly property bool showsControls: hover.hovered || isMenuOpen
    // The controls are made at the first hover and kept (a share under way lives in them):
    // a widget never pointed at never pays for them.
    property bool wantsControls: false

    PhotoSequence {
        id: sequence
        widget: view.widget
        displaySize: Qt.size(Math.ceil(view.width * Screen.devicePixelRatio),
                             Math.ceil(view.height * Screen.devicePixelRatio))
    }
    WindowFocusStatus {
        id: ownStatus
        window: view.providedStatus ? null : view.Window.window
    }
    PhotoKeyMonitor {
        window: view.Window.window
        isKeyWindow: view.isKeyWindow
        onPreviousPressed: sequence.showPrevious()
        onNextPressed: sequence.showNext()
    }
    Component.onCompleted: sequence.start()

    HoverHandler {
        id: hover
        onHoveredChanged: if (hovered) view.wantsControls = true
    }

    StaticImage {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        image: view.widget && view.widget.image.width > 0 ? view.widget.image
                                                          : sequence.currentImage
        fillMode: view.widget && view.widget.originalRatio ? StaticImage.PreserveAspectFit
                                                           : StaticImage.PreserveAspectCrop
    }

    // Under the controls: a click that no button takes.
    BackgroundClickArea {
        objectName: "tapArea"
        anchors.fill: parent
        onClicked: {
            if (view.isMenuOpen)
                controlsLoader.item.closeMenu()
            else
                sequence.showNext()
        }
    }

    Loader {
        id: controlsLoader
        anchors.fill: parent
        active: view.wantsControls
        sourceComponent: controlsComponent
    }

    Component {
        id: controlsComponent

        Item {
            id: controls
            objectName: "controls"
            visible: view.showsControls
            enabled: !sequence.isPhotoReloading

            readonly property bool isMenuOpen: share.isMenuOpen
            function closeMenu() { share.close() }

            Row {
                id: topControls
                x: 8
                y: 8
                spacing: 8

                ShareMediaButton {
                    id: share
                    objectName: "share"
                    // The built-in pictures are ours, not the user's to hand on: also those
                    // standing in for a source that gives no picture.
                    visible: view.widget ? view.widget.sourceKind !== "cats"
                                           && !sequence.showsBuiltInPicture : false
                    width: 30
                    height: 30
                    item: sequence.shareItem
                    menuParent: view
                    label: Component {
                        Item {
                            implicitWidth: 30
                            implicitHeight: 30
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: Qt.rgba(0, 0, 0, 0.1)
                            }
                            SymbolImage {
                                anchors.centerIn: parent
                                anchors.verticalCenterOffset: -1
                                name: "square.and.arrow.up"
                                size: 14
                                color: "white"
                            }
                        }
                    }
                }
            }

            Row {
                id: bottomControls
                objectName: "bottomControls"
                visible: view.multipleItems
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                spacing: 32

                Repeater {
                    model: [
                        { name: "shuffle", symbol: "shuffle", wide: true },
                        { name: "backward", symbol: "backward.fill", wide: false },
                        { name: "forward", symbol: "forward.fill", wide: false },
                        { name: "repeat", symbol: "repeat", wide: true },
                    ]
                    HoverButton {
                        id: control
                        required property var modelData
                        objectName: modelData.name + "Button"
                        visible: !modelData.wide || !view.compact
                        leftPadding: 10
                        rightPadding: 10
                        bottomPadding: 10
                        systemImage: modelData.symbol
                        systemImageSize: 20
                        readonly property bool isOn: !view.widget ? false
                            : modelData.name === "shuffle" ? view.widget.shuffleMode
                            : modelData.name === "repeat" ? view.widget.repeatMode : false
                        palette.windowText: isOn ? view.widgetColor : "white"
                        handler: function() {
                            switch (control.modelData.name) {
                            case "shuffle":
                                view.widget.shuffleMode = !view.widget.shuffleMode
                                break
                            case "backward": sequence.showPrevious(); break
                            case "forward": sequence.showNext(); break
                            case "repeat": view.widget.repeatMode = !view.widget.repeatMode; break
                            }
                        }
                    }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: view.widget ? !view.widget.isAuthorized && !view.widget.isPreview : false
        sourceComponent: LibraryPermissionPrompt {
            widget: view.widget
            widgetColor: view.widgetColor
            textColor: view.textColor
        }
    }
}
