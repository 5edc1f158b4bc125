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

    MessageStateView {
        objectName: "permissionPrompt"
        anchors.centerIn: parent
        width: Math.min(parent.width, implicitWidth)
        image: "photo.stack"
        text: qsTr("Please enable photos permissions and then\nrestart Tirvelle")
        Column {
            spacing: 6
            Text {
                objectName: "permissionHint"
                width: Math.min(implicitWidth, prompt.width - 24)
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Give yourself read access to %1").arg(prompt.widget ? prompt.widget.libraryFolder() : "")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.family: Fonts.system
                font.pixelSize: 11
                color: prompt.textColor
                opacity: 0.7
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                ColoredBorderedButton {
                    objectName: "enableButton"
                    text: qsTr("Enable")
                    tintColor: prompt.widgetColor
                    onClicked: prompt.widget.showLibraryFolder()
                }
                HoverButton {
                    text: qsTr("Restart")
                    handler: function() { SystemPreferences.restartApplication() }
                }
            }
        }
    }
}
