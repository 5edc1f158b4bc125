import QtQuick
import QtQuick.Layouts
import Brannox

// A row or a column of its children, switched by isHorizontal without re-creating them.
// alignment is applied to every child: a row uses its vertical part, a column its horizontal.
GridLayout {
    id: stack

    property bool isHorizontal: true
    property int alignment: Qt.AlignCenter
    // The framework's default spacing when none is given.
    property real spacing: 8

    // One row of all children, or one column; the children stay the same items.
    columns: isHorizontal ? Math.max(1, children.length) : 1
    rowSpacing: spacing
    columnSpacing: spacing

    function applyAlignment() {
        const part = isHorizontal ? (alignment & Qt.AlignVertical_Mask)
                                  : (alignment & Qt.AlignHorizontal_Mask);
        for (let i = 0; i < children.length; ++i)
            children[i].Layout.alignment = part;
    }

    onChildrenChanged: applyAlignment()
    onIsHorizontalChanged: applyAlignment()
    onAlignmentChanged: applyAlignment()
    Component.onCompleted: applyAlignment()
}
