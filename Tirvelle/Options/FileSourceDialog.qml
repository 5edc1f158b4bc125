import QtQuick
import QtQuick.Dialogs

// The system's file and folder choosers, starting on the desktop folder.
Item {
    id: root

    property bool chooseFolder: false
    signal chosen(url url)

    function open() {
        if (chooseFolder)
            folderDialog.open()
        else
            fileDialog.open()
    }

    FileDialog {
        id: fileDialog
        title: "Import"
        fileMode: FileDialog.OpenFile
        currentFolder: StandardPaths.writableLocation(StandardPaths.DesktopLocation)
        onAccepted: root.chosen(selectedFile)
    }

    FolderDialog {
        id: folderDialog
        title: "Import"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DesktopLocation)
        onAccepted: root.chosen(selectedFolder)
    }
}
