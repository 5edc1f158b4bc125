import QtQuick
import Brannox

// Over a placed calendar or reminders widget without access: the question that stands in for
// the system's prompt while the user has not answered, else the message that leads to asking
// again. Never over a gallery preview. Made only while it shows: most widgets never show it.
Item {
    id: overlay

    property BaseWidget widget
    property EventManager manager
    property bool authorized: manager ? manager.isAuthorized : true
    property color tintColor
    property string image
    property string message
    property string question

    readonly property bool showsPermissionMessage: widget !== null && !widget.isPreview && !authorized
    readonly property bool asks: manager !== null && manager.isAskingAccess

    visible: showsPermissionMessage

    Loader {
        anchors.fill: parent
        active: overlay.showsPermissionMessage
        sourceComponent: overlay.asks ? accessQuestion : permissionMessage
    }

    Component {
        id: accessQuestion

        Item {
            MessageStateView {
                objectName: "accessQuestion"
                anchors.centerIn: parent
                width: Math.min(parent.width, implicitWidth)
                image: overlay.image
                text: overlay.question
                Row {
                    spacing: 8
                    ColoredBorderedButton {
                        objectName: "allowButton"
                        text: qsTr("Allow")
                        tintColor: overlay.tintColor
                        onClicked: overlay.manager.answerAccess(true)
                    }
                    ColoredBorderedButton {
                        objectName: "denyButton"
                        text: qsTr("Deny")
                        tintColor: "gray"
                        onClicked: overlay.manager.answerAccess(false)
                    }
                }
            }
        }
    }

    Component {
        id: permissionMessage

        Item {
            MessageStateView {
                objectName: "permissionMessage"
                anchors.centerIn: parent
                width: Math.min(parent.width, implicitWidth)
                image: overlay.image
                text: overlay.message
                Row {
                    spacing: 8
                    ColoredBorderedButton {
                        objectName: "enableButton"
                        text: qsTr("Enable")
                        tintColor: overlay.tintColor
                        onClicked: overlay.manager.askAgain()
                    }
                    ColoredBorderedButton {
                        objectName: "restartButton"
                        text: qsTr("Restart")
                        tintColor: "gray"
                        onClicked: SystemPreferences.restartApplication()
                    }
                }
            }
        }
    }
}
