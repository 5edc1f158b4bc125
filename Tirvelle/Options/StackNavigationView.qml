import QtQuick
import Brannox
import Tirvelle

// Two pages, the main one and a details page under a header with "Back", sliding sideways
// between them. Which one shows is entirely `showDetails`, owned by the caller; "Back" sets it
// false. The details page is made each time it opens and dropped once it has slid out.
Item {
    id: root

    property Component mainView
    property Component detailsView
    property bool showDetails: false
    property color tintColor: palette.highlight
    property string detailsTitle

    readonly property int slideDuration: 250

    clip: true
    implicitWidth: Math.max(main.implicitWidth, details.implicitWidth)
    implicitHeight: showDetails ? details.implicitHeight : main.implicitHeight

    Loader {
        id: main
        objectName: "mainPage"
        width: root.width
        sourceComponent: root.mainView
        x: root.showDetails ? -root.width : 0
        visible: !root.showDetails || slideMain.running
        Behavior on x {
            NumberAnimation { id: slideMain; duration: root.slideDuration; easing.type: Easing.InOutQuad }
        }
    }

    Column {
        id: details
        objectName: "detailsPage"
        width: root.width
        x: root.showDetails ? 0 : root.width
        visible: root.showDetails || slideDetails.running
        Behavior on x {
            NumberAnimation { id: slideDetails; duration: root.slideDuration; easing.type: Easing.InOutQuad }
        }

        Item {
            objectName: "header"
            width: parent.width
            height: back.implicitHeight + 24

            BackButton {
                id: back
                objectName: "backButton"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                tint: root.tintColor
                onClicked: root.showDetails = false
            }
            Text {
                objectName: "detailsTitle"
                anchors.centerIn: parent
                width: parent.width - 2 * (back.width + 16)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.detailsTitle
                textFormat: Text.PlainText
                font.family: Fonts.system
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: AppResources.color("Text", ViewExtensions.isDark(palette.window))
            }
        }
        Loader {
            width: parent.width
            active: root.showDetails || slideDetails.running
            sourceComponent: root.detailsView
        }
    }
}
