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
        onPhaseChanged: (isPresented) => { if (isPresented) picker.refresh() }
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
                    required property var modelData
                    width: 80
                    height: 80
                    onClicked: picker.pick(modelData)
                    contentItem: Item {
                        Image {
                            anchors.fill: parent
                            visible: !root.isVideo
                            source: root.isVideo ? "" : parent.parent.modelData
                            sourceSize: Qt.size(160, 160)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        Text {
                            anchors.fill: parent
                            visible: root.isVideo
                            text: String(parent.parent.modelData).split("/").pop()
                            wrapMode: Text.WrapAnywhere
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: palette.windowText
                        }
                    }
                }
            }
        }
    }
}
