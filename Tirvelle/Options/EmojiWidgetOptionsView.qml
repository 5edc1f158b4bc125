import QtQuick
import Brannox
import Tirvelle

// The emoji widget's page: the skin tone, then the default sections. The widget's view
// re-tones its emoji when the tone changes.
WidgetOptionsPage {
    id: root

    SingleCellSection {
        ListRow {
            title: "Skin tone"
            TonePicker {
                objectName: "tonePicker"
                selection: root.widget.skinTone
                onPicked: tone => root.widget.skinTone = tone
            }
        }
    }
}
