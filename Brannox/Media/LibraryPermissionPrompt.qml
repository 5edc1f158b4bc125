import QtQuick
import Brannox

// The photos and video widgets' prompt for a picture library they cannot read. The desktop has
// no privacy page for pictures: what reads them is the folder's own permissions, so the prompt
// names the folder and "Enable" shows it in the file manager.
Item {
    id: prompt

    // The photos or video widget.
    property QtObject widget
    property color widgetColor
    property color textColor

    readonly property string folder: widget ? widget.libraryFolder() : ""

    Connections {
        target: prompt.widget
        function onLibraryFolderNotShown(message) { notice.show(message) }
    }

    MessageStateView {
        id: card
        objectName: "permissionPrompt"
        anchors.centerIn: parent
        width: Math.min(parent.width, implicitWidth)
        image: "photo.stack"
        text: qsTr("Please enable photos permissions and then\nrestart Tirvelle")
        Column {
            id: details
            width: card.detailsWidth
            spacing: 4
            // The help takes the lines the card has room for inside the widget, none in the
            // smallest; a folder longer than the room it has is shortened in its middle.
            Text {
                id: hint
                objectName: "permissionHint"
                readonly property int lines: Math.min(3, Math.floor(
                    (prompt.height - 2 - card.heightBesideDetails - details.spacing
                     - buttons.height) / hintMetrics.height))
                visible: lines > 0
                width: parent.width
                text: qsTr("Give yourself read access to %1").arg(folderMetrics.elidedText)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: Math.max(1, lines)
                elide: Text.ElideRight
                font.family: Fonts.system
                font.pixelSize: 11
                color: prompt.textColor
                opacity: 0.7
            }
            Row {
                id: buttons
                // In the smallest card the buttons' sides give way, so the two fit.
                readonly property real sidePadding: Math.max(3, Math.min(8,
                    (details.width - spacing - enable.implicitContentWidth
                     - restart.implicitContentWidth) / 4))
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                ColoredBorderedButton {
                    id: enable
                    objectName: "enableButton"
                    leftPadding: buttons.sidePadding
                    rightPadding: buttons.sidePadding
                    text: qsTr("Enable")
                    tintColor: prompt.widgetColor
                    onClicked: prompt.widget.showLibraryFolder()
                }
                ColoredBorderedButton {
                    id: restart
                    objectName: "restartButton"
                    leftPadding: buttons.sidePadding
                    rightPadding: buttons.sidePadding
                    text: qsTr("Restart")
                    tintColor: "gray"
                    onClicked: SystemPreferences.restartApplication()
                }
            }
        }
    }

    FontMetrics {
        id: hintMetrics
        font: hint.font
    }
    // On the lines after the words (broken anywhere, each line losing at most a character),
    // or beside them when there is one line.
    TextMetrics {
        id: folderMetrics
        font: hint.font
        text: prompt.folder
        elide: Qt.ElideMiddle
        elideWidth: hint.lines > 1
                    ? (hint.lines - 1) * (hint.width - hintMetrics.maximumCharacterWidth)
                    : hint.width - wordsMetrics.advanceWidth
    }
    TextMetrics {
        id: wordsMetrics
        font: hint.font
        text: qsTr("Give yourself read access to %1").arg("")
    }

    FailureNotice {
        id: notice
        objectName: "folderNotShown"
    }
}
