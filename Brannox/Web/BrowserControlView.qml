import QtQuick
import Brannox

// The browser's toolbar: back and forward, and the address field with its reload button. Each
// acts on every window of the widget. The field shows the page's address; what is typed stays
// until Return loads it, or until the page moves on.
Row {
    id: root

    required property BrowserWidgetViewModel viewModel
    property string address: ""

    spacing: 4

    Row {
        anchors.verticalCenter: parent.verticalCenter

        BrowserSymbolButton {
            objectName: "backButton"
            symbol: "chevron.left"
            enabled: root.viewModel.canGoBack
            onClicked: root.viewModel.goBackAll()
        }
        BrowserSymbolButton {
            objectName: "forwardButton"
            symbol: "chevron.right"
            enabled: root.viewModel.canGoForward
            onClicked: root.viewModel.goForwardAll()
        }
    }

    SearchField {
        id: field
        objectName: "addressField"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x
        placeholder: "Website"
        showsFocused: false
        query: root.address
        onQueryChanged: root.address = query
        Keys.onReturnPressed: root.viewModel.loadAll(root.address)
        Keys.onEnterPressed: root.viewModel.loadAll(root.address)

        BrowserSymbolButton {
            objectName: "reloadButton"
            symbol: "arrow.clockwise"
            symbolSize: 14
            padding: 0
            width: 17
            height: 14
            opacity: 0.5
            onClicked: root.viewModel.reloadAll()
        }
    }

    Connections {
        target: root.viewModel
        function onAddressChanged() { root.address = root.viewModel.address }
    }
    Component.onCompleted: address = viewModel.address
}
