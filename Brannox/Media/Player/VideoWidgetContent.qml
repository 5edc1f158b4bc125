import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Brannox
import Brannox.Media.Player

// What the video widget shows once the player module is loaded: the current item of its source
// (a video through the player of this view's context, a live photo through its own view; both
// stay and only fade), a spinner while there is none or while one loads, the hover controls and
// the arrow keys while the window is the key window. Playback, the history and the item fetched
// ahead live with this view and go with it.
Item {
    id: view

    objectName: "videoWidgetContent"

    property VideoWidget widget
    property color widgetColor
    // Where the share menu lies: the whole widget.
    property Item menuParent: view

    readonly property alias context: context
    readonly property alias sequence: sequence
    readonly property string itemKind: sequence.currentItemKind
    readonly property bool hasPlayerItem: itemKind === "file" || itemKind === "video"
    readonly property bool isLivePhoto: itemKind === "livePhoto"
    readonly property real volume: !widget || widget.isMuted ? 0 : widget.volume
    readonly property bool originalRatio: widget ? widget.originalRatio : false
    readonly property bool compact: widget ? widget.isCompactWidth : false
    readonly property bool multipleItems: widget ? widget.isMultipleItems : false

    readonly property WindowFocusStatus providedStatus: WindowFocusEnvironment.status
    readonly property WindowFocusStatus focusStatus: providedStatus ? providedStatus : ownStatus
    readonly property bool isKeyWindow: focusStatus ? focusStatus.isKeyWindow : false
    readonly property bool showsControls: hover.hovered || share.isMenuOpen

    VideoPlayerContext {
        id: context
        widget: view.widget
    }
    VideoSequence {
        id: sequence
        widget: view.widget
        context: context
        onWidgetChanged: view.startOnce()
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
    // The sequence starts once it has the widget, which the view's loader hands over after
    // creation.
    property bool isStarted: false
    function startOnce() {
        if (sequence.widget && !isStarted) {
            isStarted = true
            sequence.start()
        }
    }
    Component.onCompleted: startOnce()

    HoverHandler { id: hover }

    VideoPlayerView {
        id: playerView
        objectName: "playerView"
        anchors.fill: parent
        player: context.player
        volume: view.volume
        originalRatio: view.originalRatio
        opacity: view.hasPlayerItem ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    LivePhotoView {
        objectName: "livePhotoView"
        anchors.fill: parent
        picture: sequence.livePhotoPicture
        movie: sequence.livePhotoMovie
        isPlaying: sequence.isPlaying
        volume: view.volume
        originalRatio: view.originalRatio
        opacity: view.isLivePhoto ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        onVideoFinished: picture => sequence.handleLivePhotoFinished(picture)
    }
    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: (view.itemKind === "" && !sequence.hasNoVideos) || sequence.isReloading
        visible: running
        // The widget's text colour, whichever style draws it (Basic reads "dark", Fusion
        // "text"): seen on the light and on the dark face.
        palette.dark: view.palette.windowText
        palette.text: view.palette.windowText
    }
    // Nothing that plays: said, instead of a spinner that would never end.
    MessageStateView {
        objectName: "noVideos"
        anchors.centerIn: parent
        width: Math.min(parent.width, implicitWidth)
        visible: (sequence.hasNoVideos && view.itemKind === "" && !sequence.isReloading)
                 || sequence.isCurrentUnplayable
        image: "film"
        text: sequence.isCurrentUnplayable ? qsTr("This video cannot be played")
                                           : qsTr("No videos to play here")
    }
    // An item passed over because it cannot play, told for a few seconds.
    Rectangle {
        id: skippedNote
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 44
        width: Math.min(parent.width - 16, skippedText.implicitWidth + 20)
        height: skippedText.implicitHeight + 10
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.6)
        visible: skippedText.text !== ""
        Text {
            id: skippedText
            objectName: "skippedNote"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            font.family: Fonts.system
            font.pixelSize: 12
            color: "white"
        }
        Timer {
            id: skippedTimer
            interval: 5000
            onTriggered: skippedText.text = ""
        }
        Connections {
            target: sequence
            function onSkipped() {
                skippedText.text = qsTr("Skipped %1: it cannot be played").arg(sequence.lastSkippedName)
                skippedTimer.restart()
            }
        }
    }

    // For tests: what plays and where.
    Item {
        objectName: "shownItem"
        property string text: sequence.currentPlayerUrl.toString().split("/").pop()
    }
    Item {
        objectName: "position"
        property string text: view.hasPlayerItem ? context.time.current.toFixed(1) : ""
    }
    Item {
        objectName: "duration"
        property string text: view.hasPlayerItem ? (context.player.duration / 1000).toFixed(1) : ""
    }

    Item {
        id: controls
        objectName: "controls"
        anchors.fill: parent
        opacity: view.showsControls ? 1 : 0
        visible: opacity > 0
        enabled: !sequence.isReloading
        Behavior on opacity { NumberAnimation { duration: 200 } }

        component CircleButton: HoverButton {
            implicitWidth: 30
            implicitHeight: 30
            systemImageSize: 14
            palette.windowText: "white"
            background: Rectangle {
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.1)
            }
        }

        Item {
            id: topRow
            x: 8
            y: 8
            width: parent.width - 16
            height: 30

            Row {
                spacing: 8
                ShareMediaButton {
                    id: share
                    objectName: "share"
                    width: 30
                    height: 30
                    item: sequence.shareItem
                    menuParent: view.menuParent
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
            CircleButton {
                objectName: "muteButton"
                anchors.right: parent.right
                topPadding: view.widget && view.widget.isMuted ? 1 : 0
                systemImage: view.widget && view.widget.isMuted ? "speaker.slash" : "speaker"
                handler: function() { view.widget.isMuted = !view.widget.isMuted }
            }
        }

        Column {
            id: bottomPart
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 0

            SliderView {
                objectName: "progressSliderButton"
                visible: view.hasPlayerItem
                x: 4
                width: parent.width - 8
                playerContext: view.context
                videoSequence: view.sequence
                tintColor: view.widgetColor
            }

            Row {
                id: playbackRow
                objectName: "playbackRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 32

                component RowButton: HoverButton {
                    property bool isOn: false
                    leftPadding: 10
                    rightPadding: 10
                    bottomPadding: 10
                    systemImageSize: 20
                    palette.windowText: isOn ? view.widgetColor : "white"
                }

                RowButton {
                    objectName: "shuffleButton"
                    visible: !view.compact
                    systemImage: "shuffle"
                    isOn: view.widget ? view.widget.shuffleMode : false
                    handler: function() { view.widget.shuffleMode = !view.widget.shuffleMode }
                }
                Row {
                    RowButton {
                        objectName: "backwardButton"
                        visible: view.multipleItems
                        systemImage: "backward.fill"
                        handler: function() { sequence.showPrevious() }
                    }
                    // Keeps its place for a live photo or no item, so the row keeps its width.
                    Item {
                        width: 40
                        height: 40
                        RowButton {
                            objectName: "playButton"
                            anchors.centerIn: parent
                            visible: view.hasPlayerItem
                            systemImage: sequence.isPlayingState ? "pause.fill" : "play.fill"
                            systemImageSize: 26
                            handler: function() { sequence.togglePlayback() }
                        }
                    }
                    RowButton {
                        objectName: "forwardButton"
                        visible: view.multipleItems
                        systemImage: "forward.fill"
                        handler: function() { sequence.showNext() }
                    }
                }
                RowButton {
                    objectName: "repeatButton"
                    visible: !view.compact
                    systemImage: "repeat"
                    isOn: view.widget ? view.widget.repeatMode : false
                    handler: function() { view.widget.repeatMode = !view.widget.repeatMode }
                }
            }
        }
    }
}
