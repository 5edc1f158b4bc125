import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Brannox

// The playing track's cover filling the widget, the transport buttons, shuffle and repeat, the
// title with a position slider (medium and up) and the times (large), the player picker, and a
// prompt when the player cannot be read. Everything comes from the shared player of the
// widget's application; this view counts as one of its live views while it is on screen.
WidgetContentView {
    id: view

    property MusicWidget widget

    readonly property MusicPlayer player: manager.player
    readonly property bool compact: widget ? widget.isCompactWidth : false
    // Large and up: the elapsed and remaining times.
    readonly property bool showsTimes: widget ? widget.rows > 1 : false
    property bool hovered: hover.hovered
    readonly property bool controlsVisible: !widget || !widget.showFullArtwork || hovered
    readonly property string state_: player ? player.playbackState : "none"
    readonly property bool isPlaying: state_ === "playing" || state_ === "seeking"
    readonly property bool isLoading: state_ === "loading" || state_ === "waiting"
    readonly property bool isIdle: state_ === "none" || state_ === "stopped"
    readonly property real playbackTime: player ? player.playbackTime : 0
    readonly property real trackDuration: player ? player.trackDuration : 0
    readonly property string trackSubtitle: {
        if (!player)
            return ""
        const artist = player.trackArtist
        const album = player.trackAlbum
        if (artist.length > 0 && album.length > 0)
            return artist + " - " + album
        return artist.length > 0 ? artist : album
    }
    readonly property alias manager: manager

    MusicPlayerManager {
        id: manager
        widget: view.widget
        active: view.visible && view.Window.window !== null
                && view.Window.visibility !== Window.Hidden
    }

    HoverHandler { id: hover }

    // The cover, or nothing: the widget's own background shows through.
    Loader {
        anchors.fill: parent
        active: view.player !== null && view.player.hasArtwork
        sourceComponent: StaticImage {
            objectName: "artwork"
            image: view.player.artworkImage
            fillMode: StaticImage.PreserveAspectCrop
        }
    }

    Rectangle {
        objectName: "controls"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
        opacity: view.controlsVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250 } }

        // Below the picker, 12 from the bottom: the buttons centred above the lower part (the
        // small size's second row, or the track, the slider and the times).
        Item {
            id: controls
            x: view.compact ? 10 : 20
            y: 24 + 12
            width: parent.width - 2 * x
            height: parent.height - y - 12

            Item {
                width: parent.width
                anchors.top: parent.top
                anchors.bottom: lower.top

                // Small: previous, play/pause, next; then shuffle and repeat.
                Row {
                    objectName: "compactRows"
                    visible: view.compact
                    anchors.centerIn: parent
                    spacing: Math.max(0, (controls.width - previousSmall.width - playSmall.width
                                          - nextSmall.width) / 2)
                    MusicControlButton { id: previousSmall; objectName: "previousButton"; symbol: "backward.fill"; symbolSize: 22; onClicked: view.player.previousTrack() }
                    MusicPlayButton { id: playSmall; objectName: "playButton"; musicView: view }
                    MusicControlButton { id: nextSmall; objectName: "nextButton"; symbol: "forward.fill"; symbolSize: 22; onClicked: view.player.nextTrack() }
                }
                // Medium and up: one row of five.
                Row {
                    objectName: "buttonRow"
                    visible: !view.compact
                    anchors.centerIn: parent
                    spacing: Math.max(0, (controls.width - shuffle.width - previous.width - play.width
                                          - next.width - repeat.width) / 4)
                    MusicControlButton { id: shuffle; objectName: "shuffleButton"; symbol: "shuffle"; tint: view.player && view.player.shuffleMode ? view.widgetColor : "white"; onClicked: view.player.toggleShuffleMode() }
                    MusicControlButton { id: previous; objectName: "previousButton"; symbol: "backward.fill"; symbolSize: 22; enabled: !view.isIdle; onClicked: view.player.previousTrack() }
                    MusicPlayButton { id: play; objectName: "playButton"; musicView: view }
                    MusicControlButton { id: next; objectName: "nextButton"; symbol: "forward.fill"; symbolSize: 22; enabled: !view.isIdle; onClicked: view.player.nextTrack() }
                    MusicControlButton { id: repeat; objectName: "repeatButton"; symbol: view.player && view.player.repeatMode === "one" ? "repeat.1" : "repeat"; tint: view.player && view.player.repeatMode !== "none" ? view.widgetColor : "white"; onClicked: view.player.toggleRepeatMode() }
                }

            }

            Column {
                id: lower
                width: parent.width
                anchors.bottom: parent.bottom
                spacing: 4

                Row {
                    visible: view.compact
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Math.max(0, controls.width - shuffleSmall.width - repeatSmall.width - 24)
                    MusicControlButton { id: shuffleSmall; objectName: "shuffleButton"; symbol: "shuffle"; tint: view.player && view.player.shuffleMode ? view.widgetColor : "white"; onClicked: view.player.toggleShuffleMode() }
                    MusicControlButton { id: repeatSmall; objectName: "repeatButton"; symbol: view.player && view.player.repeatMode === "one" ? "repeat.1" : "repeat"; tint: view.player && view.player.repeatMode !== "none" ? view.widgetColor : "white"; onClicked: view.player.toggleRepeatMode() }
                }

                Text {
                    objectName: "trackName"
                    visible: !view.compact
                    width: parent.width
                    text: view.player ? view.player.trackName : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.system
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    objectName: "trackSubtitle"
                    visible: !view.compact
                    width: parent.width
                    text: view.trackSubtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.system
                    font.pixelSize: 12
                    color: Qt.rgba(0.75, 0.75, 0.75, 1)
                }
                T.Slider {
                    id: slider
                    objectName: "positionSlider"
                    visible: !view.compact
                    width: parent.width
                    height: 16
                    from: 0
                    to: Math.max(0, view.trackDuration)
                    onMoved: view.player.seek(value)
                    // Follows the player except while the user drags it.
                    Binding on value {
                        value: slider.to > 0 ? view.playbackTime : 0
                        when: !slider.pressed
                        restoreMode: Binding.RestoreNone
                    }
                    background: Rectangle {
                        x: 0
                        y: (slider.height - height) / 2
                        width: slider.width
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.3)
                        Rectangle {
                            width: slider.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: view.widgetColor
                        }
                    }
                    handle: Rectangle {
                        x: slider.visualPosition * (slider.width - width)
                        y: (slider.height - height) / 2
                        width: 10
                        height: 10
                        radius: 5
                        color: "white"
                    }
                }
                Item {
                    objectName: "timeRow"
                    visible: view.showsTimes
                    width: parent.width
                    height: elapsed.implicitHeight
                    Text {
                        id: elapsed
                        objectName: "elapsedTime"
                        text: MusicFormat.playbackTime(view.playbackTime)
                        font.family: Fonts.system
                        font.pixelSize: 12
                        color: Qt.rgba(0.75, 0.75, 0.75, 1)
                    }
                    Text {
                        objectName: "remainingTime"
                        anchors.right: parent.right
                        width: Math.max(36, implicitWidth)
                        text: "-" + MusicFormat.playbackTime(view.trackDuration - view.playbackTime)
                        font.family: Fonts.system
                        font.pixelSize: 12
                        color: Qt.rgba(0.75, 0.75, 0.75, 1)
                    }
                }
            }
        }
    }

    // The player picker, top left.
    T.AbstractButton {
        id: picker
        objectName: "playerPicker"
        x: 12
        y: 12
        visible: view.controlsVisible
        hoverEnabled: true
        implicitWidth: pickerLabel.implicitWidth
        implicitHeight: pickerLabel.implicitHeight
        // The label is the chosen application's name alone.
        text: view.widget ? view.widget.musicProviderType : "Apple Music"
        contentItem: Text {
            id: pickerLabel
            text: picker.text
            font.family: Fonts.system
            font.pixelSize: 12
            color: "white"
        }
        onClicked: pickerMenu.presented = !pickerMenu.presented
    }
    Popover {
        id: pickerMenu
        anchorItem: picker
        onDismissed: presented = false
        Column {
            padding: 8
            spacing: 2
            Repeater {
                model: pickerMenu.presented ? manager.providers() : []
                // An application that is not installed is a submenu whose one item,
                // "Install", opens its download page.
                delegate: T.AbstractButton {
                    id: providerEntry
                    required property var modelData
                    property bool submenuPresented: false
                    objectName: "provider-" + modelData.type
                    hoverEnabled: true
                    implicitWidth: Math.max(140, entry.implicitWidth + 12)
                    implicitHeight: entry.implicitHeight + 6
                    contentItem: Text {
                        id: entry
                        leftPadding: 6
                        rightPadding: providerEntry.modelData.installed ? 0 : 18
                        text: providerEntry.modelData.name
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                        verticalAlignment: Text.AlignVCenter
                        SymbolImage {
                            visible: !providerEntry.modelData.installed
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 11
                            color: palette.windowText
                        }
                    }
                    background: Rectangle {
                        radius: 4
                        color: providerEntry.hovered || providerEntry.submenuPresented
                               ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                    }
                    onClicked: {
                        if (modelData.installed) {
                            manager.selectProvider(modelData.type)
                            pickerMenu.presented = false
                        } else {
                            submenuPresented = !submenuPresented
                        }
                    }
                    Popover {
                        anchorItem: providerEntry
                        placement: PopoverWindow.Beside
                        presented: providerEntry.submenuPresented && pickerMenu.presented
                        onDismissed: providerEntry.submenuPresented = false
                        T.AbstractButton {
                            objectName: "install-" + providerEntry.modelData.type
                            hoverEnabled: true
                            implicitWidth: install.implicitWidth + 24
                            implicitHeight: install.implicitHeight + 10
                            contentItem: Text {
                                id: install
                                leftPadding: 12
                                topPadding: 2
                                text: qsTr("Install")
                                font.family: Fonts.system
                                font.pixelSize: 13
                                color: palette.windowText
                                verticalAlignment: Text.AlignVCenter
                            }
                            onClicked: {
                                Qt.openUrlExternally(providerEntry.modelData.installURL)
                                providerEntry.submenuPresented = false
                                pickerMenu.presented = false
                            }
                        }
                    }
                }
            }
        }
    }

    MessageStateView {
        objectName: "permissionPrompt"
        anchors.centerIn: parent
        width: parent.width
        visible: manager.needsPermissionPrompt
        image: "music.note"
        text: qsTr("Please enable permissions to use this widget")
        ColoredBorderedButton {
            objectName: "enableButton"
            text: qsTr("Enable")
            tintColor: view.widgetColor
            onClicked: manager.enable()
        }
    }
}
