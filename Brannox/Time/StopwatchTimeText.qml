import QtQuick
import Brannox

// A time such as "01:15.25" with every digit in a cell of the widest digit's width, so the text
// keeps its width while it runs; only the characters that change are redrawn. The system font's
// digits differ in width and Qt Quick cannot ask it for tabular ones, hence a cell per
// character: "mm:ss.hh" at most, the last three hidden for "mm:ss".
Row {
    id: root

    property string text
    property real pixelSize: 30
    property color color: "white"

    readonly property font font: Qt.font({
        "family": Fonts.system,
        "pixelSize": pixelSize,
        "weight": Font.Light
    })

    Behavior on pixelSize {
        NumberAnimation { duration: 200; easing.type: Easing.Linear }
    }

    FontMetrics {
        id: metrics
        font: root.font
    }
    readonly property real digitWidth: {
        let widest = 0;
        for (let digit = 0; digit < 10; ++digit)
            widest = Math.max(widest, metrics.advanceWidth(String(digit)));
        return Math.ceil(widest);
    }

    Cell { index: 0 }
    Cell { index: 1 }
    Cell { index: 2 }
    Cell { index: 3 }
    Cell { index: 4 }
    Cell { index: 5 }
    Cell { index: 6 }
    Cell { index: 7 }

    component Cell: Text {
        property int index
        readonly property string character: root.text.charAt(index)
        visible: index < root.text.length
        width: character >= "0" && character <= "9" ? root.digitWidth : implicitWidth
        text: character
        font: root.font
        color: root.color
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
    }
}
