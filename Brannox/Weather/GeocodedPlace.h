#pragma once

#include "Brannox/Weather/Coordinates.h"

#include <QString>

#include <optional>

namespace Brannox {

/// One answer of a place search: what a `Location` is made from.
struct GeocodedPlace
{
    /// The place's own name ("Milan"); may be empty.
    QString name;
    /// The region it lies in ("Lombardia"); may be empty.
    QString locality;
    QString country;
    /// The long name shown in lists ("Milan, Lombardia, Italy").
    QString title;
    QString isoCountryCode;
    Coordinates coordinate;
    std::optional<QString> timeZone;

    friend bool operator==(const GeocodedPlace&, const GeocodedPlace&) = default;
};

} // namespace Brannox
