import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The weather widget's options: the place (its search on a second page), the unit, the 12/24-hour
// choice and the animation switch, then the default sections. Every control writes the model at
// once.
StackNavigationView {
    id: root

    required property WeatherWidget widget
    required property bool useColor
    required property bool useBackground

    tintColor: palette.highlight
    detailsTitle: qsTr("Location")

    // A picker of two or more segments; `value` is the chosen segment's.
    component SegmentedPicker: Rectangle {
        id: picker
        property var segments: []
        property var value
        signal picked(var value)
        implicitWidth: segmentRow.implicitWidth + 4
        implicitHeight: segmentRow.implicitHeight + 4
        radius: 6
        color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
        Row {
            id: segmentRow
            x: 2
            y: 2
            Repeater {
                model: picker.segments
                T.AbstractButton {
                    required property var modelData
                    readonly property bool chosen: picker.value === modelData.value
                    objectName: "segment-" + modelData.text
                    implicitWidth: label.implicitWidth + 20
                    implicitHeight: 22
                    text: modelData.text
                    background: Rectangle {
                        radius: 5
                        color: parent.chosen ? palette.highlight : "transparent"
                    }
                    contentItem: Text {
                        id: label
                        text: parent.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: parent.chosen ? palette.highlightedText : palette.windowText
                    }
                    onClicked: picker.picked(modelData.value)
                }
            }
        }
    }

    mainView: WidgetOptionsPage {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground

        ListSection {
            objectName: "locationSection"
            ListRow {
                title: qsTr("Location")

                Row {
                    spacing: 4
                    Text {
                        objectName: "locationName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.widget ? root.widget.locationName : ""
                        textFormat: Text.PlainText
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: "grey"
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: 13
                        color: "grey"
                    }
                }
            }
            TapHandler {
                onTapped: root.showDetails = true
            }
        }

        ListSection {
            objectName: "displaySection"
            ListRow {
                title: qsTr("Temperature")
                // The unit's raw values label the segments.
                SegmentedPicker {
                    objectName: "temperaturePicker"
                    segments: [{ "text": "\u00BAC", "value": "\u00BAC" },
                               { "text": "\u00BAF", "value": "\u00BAF" }]
                    value: root.widget.temperatureType
                    onPicked: (value) => root.widget.temperatureType = value
                }
            }
            ListSeparator { leftPadding: 16 }
            ListRow {
                title: qsTr("Time")
                SegmentedPicker {
                    objectName: "timePicker"
                    segments: [{ "text": "12h", "value": false }, { "text": "24h", "value": true }]
                    value: root.widget.show24Time
                    onPicked: (value) => root.widget.show24Time = value
                }
            }
            ToggleRow {
                title: qsTr("Animations")
                switchName: "animateIconsSwitch"
                onColor: palette.highlight
                checked: root.widget.animateIcons
                onToggled: checked => root.widget.animateIcons = checked
            }
            ListSeparator { leftPadding: 16 }
        }
    }

    detailsView: LocationSearchView {
        objectName: "locationSearch"
        onSelectLocation: (location) => {
            root.widget.setLocationComponents(location)
            root.showDetails = false
        }
    }
}
