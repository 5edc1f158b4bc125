import QtQuick
import Brannox
import Tirvelle

// The place search's page. Chosen places come out of `selectLocation` as a place in its
// components form ("city", "country", "countryCode", "latitude", "longitude", "timezone").
Item {
    id: root

    signal selectLocation(var location)

    implicitWidth: 324
    implicitHeight: 200
}
