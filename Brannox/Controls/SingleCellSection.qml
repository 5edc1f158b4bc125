import QtQuick
import Brannox

// A section of one 40-point row holding the children.
ListSection {
    default property alias cell: cell.content

    content: ListCell { id: cell }
}
