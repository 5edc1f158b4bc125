import QtQuick
import Brannox
import Tirvelle

// The help links: questions, contact, the intro screens and widget ideas.
Column {
    width: parent ? parent.width : implicitWidth

    Text {
        topPadding: 20
        leftPadding: 20
        text: "Get in touch for any feedback, questions or features requests!"
        textFormat: Text.PlainText
        font.family: Fonts.system
        font.pixelSize: 13
        color: palette.windowText
    }

    Item {
        width: parent.width
        height: list.implicitHeight

        PreferencesOptionList {
            id: list
            x: 8
            width: parent.width - 16

            SettingsListSection {
                SettingsRowView {
                    title: "Have a question?"
                    SettingsButton {
                        objectName: "visitFaq"
                        text: "Visit FAQ"
                        onClicked: SettingsContext.openFaq()
                    }
                }
                SettingsListSeparator {}
                SettingsRowView {
                    title: "Need assistance?"
                    SettingsButton {
                        objectName: "contactUs"
                        text: "Contact Us"
                        onClicked: SettingsContext.contactSupport()
                    }
                }
                SettingsListSeparator {}
                SettingsRowView {
                    title: "View intro screens"
                    SettingsButton {
                        objectName: "showIntro"
                        text: "Show Intro"
                        onClicked: SettingsContext.showIntro()
                    }
                }
                SettingsListSeparator {}
                SettingsRowView {
                    title: "Have a Widget idea?"
                    SettingsButton {
                        objectName: "shareNow"
                        text: "Share Now!"
                        onClicked: SettingsContext.contactSupport()
                    }
                }
            }
        }
    }
}
