import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// "Browse" opens a grid of the library's pictures (or videos); a click loads the item as data.
Item {
    id: root

    property bool isVideo: false
    signal dataLoaded(var data)

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    PhotoPickerModel {
        id: picker
        isVideo: root.isVideo
        onLoaded: (data) => root.dataLoaded(data)
    }

    PopoverButton {
        id: button
        objectName: "photoBrowseButton"
        onPhaseChanged: (isPresented) => {
            if (isPresented) {
                picker.refresh()
                picker.loadThumbnails()
            }
        }
        label: Component {
            BorderedButton {
                enabled: false
                text: "Browse"
                // While a pick loads.
                Rectangle {
                    visible: picker.isLoading
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: "transparent"
                    border.width: 2
                    border.color: palette.windowText
                    RotationAnimation on rotation {
                        running: picker.isLoading
                        from: 0; to: 360; duration: 1000; loops: Animation.Infinite
                    }
                }
            }
        }
        content: Component {
            GridView {
                width: 4 * 84 + 16
                height: Math.min(3, Math.ceil(count / 4)) * 84 + 16
                leftMargin: 8
                topMargin: 8
                cellWidth: 84
                cellHeight: 84
                clip: true
                model: picker.items
                delegate: T.AbstractButton {
                    id: cellButton
                    required property var modelData
                    width: 80
                    height: 80
                    // Closed on the choice, as a menu is: a grid left open holds the options
                    // popover's pointer grab paused.
                    onClicked: {
                        picker.pick(modelData)
                        button.dismissPopover()
                    }
                    contentItem: Item {
                        Image {
                            anchors.fill: parent
                            visible: !root.isVideo
                            source: root.isVideo ? "" : parent.parent.modelData
                            sourceSize: Qt.size(160, 160)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        // A video: a film tile over its name, broken between words and
                        // shortened at its end when long (a word too long for a line too).
                        Rectangle {
                            anchors.fill: parent
                            visible: root.isVideo
                            radius: 6
                            color: Qt.rgba(0.56, 0.56, 0.58, 0.2)
                            readonly property string thumbnail:
                                picker.thumbnails[String(cellButton.modelData)] || ""
                            // The desktop's own thumbnail when its file manager made one.
                            Image {
                                objectName: "videoThumbnail"
                                visible: parent.thumbnail !== ""
                                x: 4
                                y: 4
                                width: parent.width - 8
                                height: 34
                                source: parent.thumbnail
                                fillMode: Image.PreserveAspectCrop
                                clip: true
                            }
                            SymbolImage {
                                visible: parent.thumbnail === ""
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 10
                                name: "film"
                                size: 24
                                color: palette.windowText
                            }
                            Text {
                                id: videoName
                                objectName: "videoName"
                                x: 4
                                y: 40
                                width: parent.width - 8
                                height: parent.height - 44
                                // A line may also end after "_", "-" or "." (file names
                                // seldom have spaces); never inside a word.
                                text: decodeURIComponent(String(cellButton.modelData)
                                                         .split("/").pop())
                                      .replace(/([_.-])/g, "$1\u200B")
                                // A word wider than the tile: one line shortened in its middle,
                                // which keeps the name's start and its extension.
                                readonly property bool wordsFit: {
                                    for (const word of text.split(/[\s\u200B]+/)) {
                                        if (nameMetrics.advanceWidth(word) > width)
                                            return false
                                    }
                                    return true
                                }
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: wordsFit ? Text.WordWrap : Text.NoWrap
                                maximumLineCount: wordsFit ? 2 : 1
                                elide: wordsFit ? Text.ElideRight : Text.ElideMiddle
                                textFormat: Text.PlainText
                                font.family: Fonts.system
                                font.pixelSize: 11
                                color: palette.windowText
                                // Not `parent.font`: a FontMetrics has no parent.
                                FontMetrics {
                                    id: nameMetrics
                                    font: videoName.font
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
