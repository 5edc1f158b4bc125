import QtQuick
import Brannox
import Tirvelle

// "Size": one round button per size the kind takes. Choosing one keeps the widget's top edge
// where it is on every screen.
ListRow {
    id: row

    required property BaseWidget widget

    title: "Size"

    Row {
        spacing: 12

        Repeater {
            model: OptionsContext.sizeTypes(row.widget)

            RoundButtonStyle {
                required property var modelData
                objectName: "size-" + modelData.name
                width: 22
                height: 22
                color: "gray"
                text: modelData.label
                isSelected: row.widget.sizeType === modelData.value

                TapHandler {
                    onTapped: OptionsContext.chooseSize(row.widget, parent.modelData.value)
                }
            }
        }
    }
}
