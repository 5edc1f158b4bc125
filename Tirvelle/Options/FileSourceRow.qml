import QtQuick
import Brannox
import Tirvelle

// Chooses a file or a folder. The file chooser (and its module) loads only when the user asks
// for it; a picked file is copied into the application's picture folder first.
ListRow {
    id: root

    signal sourceChosen(var filesSource)

    title: "Import"

    FileSourceImport {
        id: importer
        onSourceChosen: (filesSource) => root.sourceChosen(filesSource)
    }

    PopoverButton {
        objectName: "browseButton"
        label: Component {
            BorderedButton {
                enabled: false
                text: "Browse"
            }
        }
        content: Component {
            Column {
                padding: 8
                spacing: 4
                Repeater {
                    model: [{ text: "File…", folder: false }, { text: "Folder…", folder: true }]
                    BorderedButton {
                        required property var modelData
                        text: modelData.text
                        onClicked: {
                            dialogLoader.chooseFolder = modelData.folder
                            dialogLoader.active = true
                            dialogLoader.item.open()
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: dialogLoader
        property bool chooseFolder: false
        active: false
        source: "FileSourceDialog.qml"
        onLoaded: {
            item.chooseFolder = Qt.binding(() => dialogLoader.chooseFolder)
            item.startFolder = importer.startFolder
        }
        Connections {
            target: dialogLoader.item
            function onChosen(url) { importer.choose(url) }
        }
    }
}
