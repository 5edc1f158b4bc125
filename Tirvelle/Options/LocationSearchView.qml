import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The page on which the user picks a clock's or weather widget's place: a search field over the
// places found. The search itself (its pause, the short texts, the repeats, the overlapping
// answers) is `LocationSearch`'s. A click on a row fills in the place's time zone when it has
// none and hands the place on, in its components form; the caller closes the page.
Item {
    id: page

    signal selectLocation(var location)

    implicitWidth: 300
    implicitHeight: 360

    LocationSearch {
        id: search
        onLocationSelected: location => page.selectLocation(location)
    }

    Column {
        x: 8
        width: parent.width - 16
        height: parent.height
        spacing: 12

        CancellableSearchField {
            id: field
            objectName: "searchField"
            width: parent.width
            placeholder: "Search..."
            showsFocused: true
            onQueryChanged: search.searchText = query
        }

        ListView {
            id: list
            objectName: "locationList"
            width: parent.width
            height: parent.height - field.height - parent.spacing
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: search.locations
            T.ScrollBar.vertical: CustomScroller {
                visible: list.contentHeight > list.height
                knobColor: palette.windowText
                opacity: 0.4
            }

            delegate: Item {
                id: row
                objectName: "locationRow"
                required property var modelData
                required property int index
                // Clear of the scroll bar.
                width: ListView.view.width - 12
                height: Math.max(30, rowContent.implicitHeight)

                Column {
                    id: rowContent
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: "locationName"
                        x: 4
                        width: parent.width - 4
                        text: row.modelData.country
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        font.family: Fonts.system
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    ListSeparator { leftPadding: 24 }
                }

                TapHandler {
                    onTapped: search.select(row.index)
                }
            }
        }
    }

    // The platform's spinning indicator: twelve fading bars, turning only while shown.
    Item {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        width: 24
        height: 24
        visible: search.showLoadingIndicator

        Repeater {
            model: 12
            Rectangle {
                required property int index
                x: 11
                y: 1
                width: 2
                height: 6
                radius: 1
                color: palette.windowText
                opacity: 0.15 + 0.85 * index / 11
                transform: Rotation { origin.x: 1; origin.y: 11; angle: index * 30 }
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: search.showLoadingIndicator
        }
    }
}
