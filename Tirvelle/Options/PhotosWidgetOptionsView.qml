import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The photos widget's page: where the pictures come from (an album, one photo, a file or
// folder, a web address or the built-in pictures), how often they change and how they are
// fitted, then the default sections (no colour or background rows: the pictures are the
// widget's face). Switching to a kind changes the source only once its row delivers a choice;
// "Cats" and "Album" (its first album, once the library may be read) change it at once.
WidgetOptionsPage {
    id: page

    // The kind the user works with; read from the widget's source when the page opens.
    property string chosenKind: "file"
    property string address
    readonly property var kindChoices: [
        { value: "album", title: "Album" },
        { value: "photo", title: "Photo" },
        { value: "file", title: "Files" },
        { value: "url", title: "URL" },
        { value: "cats", title: "Cats" },
    ]
    readonly property var intervals: [
        { seconds: 60, title: qsTr("1 Minute") },
        { seconds: 120, title: qsTr("2 Minutes") },
        { seconds: 300, title: qsTr("5 Minutes") },
        { seconds: 600, title: qsTr("10 Minutes") },
        { seconds: 900, title: qsTr("15 Minutes") },
    ]

    function chooseKind(type) {
        chosenKind = type
        if (!widget || widget.sourceKind === type)
            return
        if (type === "cats")
            widget.useCats()
        else if (type === "album")
            widget.useFirstAlbum()
        if (type !== "cats")
            access.refresh()
    }

    Component.onCompleted: {
        chosenKind = widget.sourceKind
        address = widget.address
    }

    PhotoLibraryAccess { id: access }

    ListSection {
        objectName: "photosSection"

        ListRow {
            title: qsTr("Source")
            Row {
                objectName: "sourceSegments"
                spacing: 0
                Repeater {
                    model: page.kindChoices
                    T.AbstractButton {
                        id: segment
                        required property var modelData
                        readonly property bool selected: page.chosenKind === modelData.value
                        objectName: "source" + modelData.title
                        // Five of them beside "Source" in the page's width: kept small.
                        implicitWidth: label.implicitWidth + 10
                        implicitHeight: 22
                        onClicked: page.chooseKind(segment.modelData.value)
                        background: Rectangle {
                            radius: 5
                            color: segment.selected ? palette.highlight
                                                    : Qt.rgba(0.56, 0.56, 0.58, 0.2)
                        }
                        contentItem: Text {
                            id: label
                            text: segment.modelData.title
                            textFormat: Text.PlainText
                            font.family: Fonts.system
                            font.pixelSize: 12
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: segment.selected ? "white" : palette.windowText
                        }
                    }
                }
            }
        }

        ListSeparator {
            leftPadding: 16
            visible: page.chosenKind !== "cats"
        }

        AlbumSourceRow {
            visible: page.chosenKind === "album"
            width: parent.width
            access: access
            tintColor: page.widget ? page.widget.color : "white"
            album: page.widget ? page.widget.albumIdentifier : null
            onAlbumChosen: (identifier) => page.widget.useAlbum(identifier)
        }
        PhotoSourceRow {
            visible: page.chosenKind === "photo"
            width: parent.width
            access: access
            tintColor: page.widget ? page.widget.color : "white"
            isVideo: false
            onDataLoaded: (data) => page.widget.usePhotoData(data)
        }
        FileSourceRow {
            visible: page.chosenKind === "file"
            width: parent.width
            onSourceChosen: (filesSource) => page.widget.useFiles(filesSource)
        }
        ListRow {
            visible: page.chosenKind === "url"
            title: qsTr("URL")
            SearchField {
                objectName: "addressField"
                width: 180
                showsFocused: page.chosenKind === "url"
                query: page.address
                onQueryChanged: page.address = query
                Keys.onReturnPressed: page.widget.useAddress(page.address)
                Keys.onEnterPressed: page.widget.useAddress(page.address)
            }
        }

        ListSeparator {
            leftPadding: 16
            visible: page.chosenKind !== "photo"
        }
        ListRow {
            visible: page.chosenKind !== "photo"
            title: qsTr("Interval")
            T.AbstractButton {
                id: intervalButton
                objectName: "intervalButton"
                readonly property string shown: {
                    const seconds = page.widget ? page.widget.rotate : 0
                    for (let i = 0; i < page.intervals.length; ++i) {
                        if (page.intervals[i].seconds === seconds)
                            return page.intervals[i].title
                    }
                    return ""
                }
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
                        model: page.intervals
                        T.AbstractButton {
                            id: entry
                            required property var modelData
                            objectName: "interval-" + modelData.seconds
                            readonly property bool chosen: page.widget
                                                           && page.widget.rotate === modelData.seconds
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
                                page.widget.rotate = entry.modelData.seconds
                            }
                        }
                    }
                }
            }
        }

        ListSeparator { leftPadding: 16 }
        ToggleRow {
            title: qsTr("Smart Layout Matching")
            switchName: "pickLayoutSwitch"
            onColor: palette.highlight
            checked: page.widget ? page.widget.pickLayout : true
            onToggled: checked => page.widget.pickLayout = checked
        }
        ListSeparator { leftPadding: 16 }
        ToggleRow {
            title: qsTr("Crop Photo to Fit")
            switchName: "cropSwitch"
            onColor: palette.highlight
            checked: page.widget ? !page.widget.originalRatio : true
            onToggled: checked => page.widget.originalRatio = !checked
        }
    }
}
