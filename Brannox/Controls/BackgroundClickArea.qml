import QtQuick

// A click target behind a view's controls, over a picture or a card: a press on it that moves
// past the drag distance moves the widget's window instead, and the click is cancelled. Every
// other mouse area keeps its press, as buttons and the views' own drags must.
MouseArea {
    readonly property bool givesWayToWindowDrag: true
}
