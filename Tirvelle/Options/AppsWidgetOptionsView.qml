import QtQuick
import QtQuick.Templates as T
import Brannox
import Tirvelle

// The apps widget's options: how many shortcuts it holds (a tap opens the list of installed
// applications, with a search, where a tap adds or removes one), then the default sections.
// Every tap writes the model at once.
StackNavigationView {
    id: root

    required property AppsWidget widget
    required property bool useColor
    required property bool useBackground

    property string searchQuery: ""

    tintColor: root.widget ? root.widget.color : palette.highlight
    detailsTitle: qsTr("Add")

    mainView: WidgetOptionsPage {
        widget: root.widget
        useColor: root.useColor
        useBackground: root.useBackground

        ListSection {
            objectName: "appsSection"
            ListRow {
                title: qsTr("Apps")

                Row {
                    spacing: 4
                    topPadding: 32
                    bottomPadding: 32
                    Text {
                        objectName: "appsCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.widget ? root.widget.apps.length : 0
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
    }

    detailsView: Item {
        objectName: "appsPage"
        implicitWidth: 300
        implicitHeight: 400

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
                onQueryChanged: root.searchQuery = query
            }

            ListView {
                id: list
                objectName: "applicationList"
                width: parent.width
                height: parent.height - field.height - parent.spacing
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: AppsWidgetOptions.matching(InstalledApplications.applications,
                                                  root.searchQuery)
                T.ScrollBar.vertical: CustomScroller {
                    visible: list.contentHeight > list.height
                    knobColor: palette.windowText
                    opacity: 0.4
                }

                delegate: Item {
                    id: row
                    objectName: "applicationRow"
                    required property var modelData
                    readonly property bool isMember: root.widget
                                                     && root.widget.apps.indexOf(modelData.path) >= 0
                    width: ListView.view.width - 12
                    height: 30

                    Column {
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Row {
                            width: parent.width
                            spacing: 4
                            SymbolImage {
                                objectName: "checkmark"
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark"
                                size: 20
                                color: root.tintColor
                                opacity: row.isMember ? 1 : 0
                            }
                            ApplicationIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                applicationId: row.modelData.path
                            }
                            Text {
                                objectName: "applicationName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 48
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Fonts.system
                                font.pixelSize: 13
                                color: AppResources.color("AppsList", ViewExtensions.isDark(palette.window))
                            }
                        }
                        ListSeparator { leftPadding: 24 }
                    }
                    MouseArea {
                        objectName: "applicationRowArea"
                        anchors.fill: parent
                        onClicked: AppsWidgetOptions.toggle(root.widget, row.modelData.path)
                    }
                }
            }
        }
    }
}
