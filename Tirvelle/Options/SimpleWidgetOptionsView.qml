import QtQuick
import Tirvelle

// A page of the default sections alone.
WidgetOptionsPage {}
