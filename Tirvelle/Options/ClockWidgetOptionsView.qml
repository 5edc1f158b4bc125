import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The clock's options: the place (its search on a second page), the date, place and weather
// switches and the 12/24-hour choice, then the default sections. Every control writes the
// model at once.
StackNavigationView {
    id: root

    required property ClockWidget widget
    required property bool useColor
    required property bool useBackground

    tintColor: palette.highlight
    detailsTitle: qsTr("Location")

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
            ToggleRow {
                title: qsTr("Show Date")
                switchName: "showDateSwitch"
                onColor: palette.highlight
                checked: root.widget.showDate
                onToggled: checked => root.widget.showDate = checked
            }
            ListSeparator { leftPadding: 16 }
            ToggleRow {
                title: qsTr("Show Location")
                switchName: "showLocationSwitch"
                onColor: palette.highlight
                checked: root.widget.showLocation
                onToggled: checked => root.widget.showLocation = checked
            }
            ListSeparator { leftPadding: 16 }
            ToggleRow {
                title: qsTr("Show Weather")
                switchName: "showWeatherSwitch"
                onColor: palette.highlight
                checked: root.widget.showWeather
                onToggled: checked => root.widget.showWeather = checked
            }
            ListSeparator { leftPadding: 16 }
            ListRow {
                title: qsTr("Time")
                // A two-segment picker: "12h" is false, "24h" true.
                Rectangle {
                    objectName: "timePicker"
                    implicitWidth: segments.implicitWidth + 4
                    implicitHeight: segments.implicitHeight + 4
                    radius: 6
                    color: Qt.rgba(0.5, 0.5, 0.5, 0.2)
                    Row {
                        id: segments
                        x: 2
                        y: 2
                        Repeater {
                            model: [{ "text": "12h", "value": false }, { "text": "24h", "value": true }]
                            T.AbstractButton {
                                required property var modelData
                                readonly property bool chosen: root.widget.show24Time === modelData.value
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
                                onClicked: root.widget.show24Time = modelData.value
                            }
                        }
                    }
                }
            }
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
