import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The video widget's page: where the videos come from (an album, one video kept as data, or a
// file or folder), how they play, then the default sections (the colour row, no background
// row: the videos are the widget's face). Choosing a kind changes the source only once its row
// delivers a choice, except "Album", which takes the library's first album at once when the
// source is no album yet.
WidgetOptionsPage {
    id: page

    // The kind the user works with; read from the widget's source when the page opens.
    property string chosenKind: "album"
    readonly property var kindChoices: [
        { value: "album", title: "Album" },
        { value: "video", title: "Video" },
        { value: "file", title: "File" },
    ]
    readonly property var skipChoices: [
        { seconds: null, title: qsTr("Don't skip") },
        { seconds: 60, title: qsTr("1 Minute") },
        { seconds: 120, title: qsTr("2 Minutes") },
        { seconds: 300, title: qsTr("5 Minutes") },
        { seconds: 600, title: qsTr("10 Minutes") },
        { seconds: 900, title: qsTr("15 Minutes") },
    ]

    function chooseKind(type) {
        // Only a change of kind acts: a press on the kind shown keeps the source, also one the
        // page shows under "Album" without being an album.
        if (chosenKind === type)
            return
        chosenKind = type
        if (type === "album" && widget && widget.sourceKind !== "album")
            widget.useFirstAlbum()
        access.refresh()
    }

    function kindTitle(value) {
        for (let i = 0; i < kindChoices.length; ++i) {
            if (kindChoices[i].value === value)
                return kindChoices[i].title
        }
        return ""
    }

    function skipTitle(seconds) {
        for (let i = 0; i < skipChoices.length; ++i) {
            if (skipChoices[i].seconds === seconds)
                return skipChoices[i].title
        }
        return ""
    }

    Component.onCompleted: {
        const kind = widget ? widget.sourceKind : ""
        chosenKind = kind === "video" || kind === "file" ? kind : "album"
    }

    PhotoLibraryAccess { id: access }

    ListSection {
        objectName: "sourceSection"

        ListRow {
            title: qsTr("Source")
            // A pop-up menu of the kinds, the chosen one ticked.
            T.AbstractButton {
                id: sourceButton
                objectName: "sourceButton"
                implicitWidth: sourceFace.implicitWidth
                implicitHeight: sourceFace.implicitHeight
                text: page.kindTitle(page.chosenKind)
                contentItem: Row {
                    id: sourceFace
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: sourceButton.text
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
                onClicked: sourceMenu.presented = !sourceMenu.presented
            }
            Popover {
                id: sourceMenu
                anchorItem: sourceButton
                onDismissed: presented = false
                Column {
                    Repeater {
                        model: page.kindChoices
                        T.AbstractButton {
                            id: kindEntry
                            required property var modelData
                            objectName: "source" + modelData.title
                            width: 120
                            implicitHeight: 24
                            text: modelData.title
                            background: Rectangle {
                                radius: 4
                                color: kindEntry.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.2)
                                                         : "transparent"
                            }
                            contentItem: Row {
                                spacing: 4
                                leftPadding: 6
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark"
                                    size: 12
                                    opacity: page.chosenKind === kindEntry.modelData.value ? 1 : 0
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: kindEntry.text
                                    textFormat: Text.PlainText
                                    font.family: Fonts.system
                                    font.pixelSize: 13
                                    color: palette.windowText
                                }
                            }
                            onClicked: {
                                sourceMenu.presented = false
                                page.chooseKind(kindEntry.modelData.value)
                            }
                        }
                    }
                }
            }
        }

        ListSeparator { leftPadding: 16 }

        AlbumSourceRow {
            visible: page.chosenKind === "album"
            width: parent.width
            access: access
            tintColor: page.widget ? page.widget.color : "white"
            album: page.widget ? page.widget.albumIdentifier : null
            onAlbumChosen: (identifier) => page.widget.useAlbum(identifier)
        }
        PhotoSourceRow {
            visible: page.chosenKind === "video"
            width: parent.width
            access: access
            tintColor: page.widget ? page.widget.color : "white"
            isVideo: true
            onDataLoaded: (data) => page.widget.useVideoData(data)
        }
        FileSourceRow {
            visible: page.chosenKind === "file"
            width: parent.width
            onSourceChosen: (filesSource) => page.widget.useFiles(filesSource)
        }
    }

    ListSection {
        objectName: "playbackSection"

        ToggleRow {
            title: qsTr("Play live pictures as videos")
            switchName: "liveSwitch"
            onColor: page.widget ? page.widget.color : palette.highlight
            checked: page.widget ? page.widget.includingLiveVideo : true
            onToggled: checked => page.widget.includingLiveVideo = checked
        }
        ToggleRow {
            title: qsTr("Randomize")
            switchName: "shuffleSwitch"
            onColor: page.widget ? page.widget.color : palette.highlight
            checked: page.widget ? page.widget.shuffleMode : false
            onToggled: checked => page.widget.shuffleMode = checked
        }
        ListRow {
            title: qsTr("Volume")
            T.Slider {
                id: volume
                objectName: "volumeSlider"
                width: 140
                implicitHeight: 22
                from: 0
                to: 1
                value: page.widget ? page.widget.volume : 1
                onMoved: page.widget.volume = value
                background: Rectangle {
                    x: volume.leftPadding
                    y: volume.topPadding + (volume.availableHeight - height) / 2
                    width: volume.availableWidth
                    height: 4
                    radius: 2
                    color: Qt.rgba(0.56, 0.56, 0.58, 0.3)
                    Rectangle {
                        width: volume.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: page.widget ? page.widget.color : palette.highlight
                    }
                }
                handle: Rectangle {
                    x: volume.leftPadding + volume.visualPosition * (volume.availableWidth - width)
                    y: volume.topPadding + (volume.availableHeight - height) / 2
                    width: 16
                    height: 16
                    radius: 8
                    color: "white"
                    border.color: Qt.rgba(0, 0, 0, 0.2)
                }
            }
        }
        ListRow {
            title: qsTr("Skip video after")
            T.AbstractButton {
                id: skipButton
                objectName: "skipButton"
                readonly property var limit: page.widget ? page.widget.maxVideoLength : null
                implicitWidth: skipFace.implicitWidth
                implicitHeight: skipFace.implicitHeight
                text: page.skipTitle(limit === undefined ? null : limit)
                contentItem: Row {
                    id: skipFace
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: skipButton.text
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
                onClicked: skipMenu.presented = !skipMenu.presented
            }
            Popover {
                id: skipMenu
                anchorItem: skipButton
                onDismissed: presented = false
                Column {
                    Repeater {
                        model: page.skipChoices
                        T.AbstractButton {
                            id: entry
                            required property var modelData
                            objectName: "skip-" + (modelData.seconds === null ? "none"
                                                                              : modelData.seconds)
                            readonly property bool chosen: skipButton.limit === modelData.seconds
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
                                skipMenu.presented = false
                                page.widget.maxVideoLength = entry.modelData.seconds
                            }
                        }
                    }
                }
            }
        }
        ToggleRow {
            title: qsTr("Play video suitable for layout")
            switchName: "pickLayoutSwitch"
            onColor: page.widget ? page.widget.color : palette.highlight
            checked: page.widget ? page.widget.pickLayout : true
            onToggled: checked => page.widget.pickLayout = checked
        }
        ToggleRow {
            title: qsTr("Crop video to fit")
            switchName: "cropSwitch"
            onColor: page.widget ? page.widget.color : palette.highlight
            checked: page.widget ? !page.widget.originalRatio : true
            onToggled: checked => page.widget.originalRatio = !checked
        }
    }
}
