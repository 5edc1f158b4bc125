import QtQuick
import Brannox
import Tirvelle

// The notice card's page: the shortcuts and "Delete" only.
WidgetOptionsPage {
    windowSection: false
}
