import QtQuick
import Brannox
import Tirvelle

// What every widget's options page is: the page contract's three properties, the page's own
// cards (its children, 12 apart) and then the default sections. A page without the window
// card (`windowSection: false`) ends with the shortcuts and "Delete" alone.
ContextMenuOptionList {
    id: page

    required property BaseWidget widget
    required property bool useColor
    required property bool useBackground
    property bool windowSection: true

    default property alias sections: own.data

    Column {
        id: own
        objectName: "pageSections"
        // An empty column would still take the spacing after it.
        visible: children.length > 0
        spacing: 12
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => own.width)
        }
    }
    DefaultSections {
        widget: page.widget
        useColor: page.useColor
        useBackground: page.useBackground
        windowSection: page.windowSection
    }
}
