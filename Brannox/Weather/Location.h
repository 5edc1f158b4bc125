#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/Error.h"
#include "Brannox/Weather/Coordinates.h"
#include "Brannox/Weather/Geocoder.h"

#include <QFuture>
#include <QString>

#include <expected>

namespace Brannox {

/// A place: the names shown for it, its country code, coordinates and time zone.
/// Two persisted forms: the JSON form (every member required) and the components form of the
/// clock and weather widgets ("city", "country" = the long name, "countryCode", "latitude",
/// "longitude", "timezone"; never fails).
struct Location
{
    /// The place's own name ("Las Vegas").
    QString shortName;
    /// City, region and country ("Las Vegas, NV United States").
    QString longName;
    QString countryCode;
    Coordinates coordinates;
    /// A time-zone identifier ("Europe/Rome"); may be empty.
    QString timezone;

    QJsonObject toJson() const;
    /// An object with every member; anything else is an error. Any JSON value, so that
    /// `CodableUserDefault` can keep a Location.
    static std::expected<Location, Error> fromJson(const QJsonValue& json);

    Components components() const;
    static Location fromComponents(const Components& components);

    /// A search answer as a place: the short name is the place's name, else its locality, else
    /// its country; the long name is its title.
    static Location fromGeocodedPlace(const GeocodedPlace& place);

    /// This place with the time zone at its coordinates filled in when it has none; unchanged
    /// (and nothing asked) when it has one, and unchanged when the geocoder cannot tell.
    /// Never fails.
    QFuture<Location> updatingTimeZoneIfNeeded(Geocoder& geocoder = Geocoder::shared()) const;

    static const Location& lasVegas();
    static const Location& milano();

    friend bool operator==(const Location&, const Location&) = default;
};

} // namespace Brannox
