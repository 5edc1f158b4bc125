import QtQuick

// Stands in for the background photo rows until they are built.
Item {
    property var widget

    implicitHeight: 0
}
