import QtQuick
import QtQuick.Dialogs

// The file and folder choosers. A native chooser (from the platform theme: the desktop portal,
// the desktop's own) opens on its own; without one, Qt's chooser draws inside its parent
// window, and the options popover is far too small for it, so it gets this window.
Window {
    id: root

    property bool chooseFolder: false
    property url startFolder
    signal chosen(url url)

    title: "Import"
    flags: Qt.Dialog
    width: 720
    height: 480

    function open() {
        if (chooseFolder)
            folderDialog.open()
        else
            fileDialog.open()
        // Qt's own chooser has put its overlay into this window.
        if (contentItem.children.length > 0)
            show()
    }

    FileDialog {
        id: fileDialog
        parentWindow: root
        title: "Import"
        fileMode: FileDialog.OpenFile
        currentFolder: root.startFolder
        onAccepted: {
            root.close()
            root.chosen(selectedFile)
        }
        onRejected: root.close()
    }

    FolderDialog {
        id: folderDialog
        parentWindow: root
        title: "Import"
        currentFolder: root.startFolder
        onAccepted: {
            root.close()
            root.chosen(selectedFolder)
        }
        onRejected: root.close()
    }
}
