/*
 * Stores a place in two forms: a JSON object that must be complete to load, and a components
 * dictionary whose reads never fail. It also builds a place from a search answer, fills in a
 * missing time zone through a geocoder, and offers two fixed sample places. The two forms use
 * different key names for the same members. For example, shortName is stored under "shortName" in
 * JSON but under "city" in components, and longName under "country".
 */
#include "Brannox/Weather/Location.h"

#include "Brannox/Weather/ComponentsReaders.h"

namespace Brannox {

namespace {
const QString shortNameMember = QStringLiteral("shortName");
const QString longNameMember = QStringLiteral("longName");
const QString countryCodeMember = QStringLiteral("countryCode");
const QString coordinatesMember = QStringLiteral("coordinates");
const QString timezoneMember = QStringLiteral("timezone");

const QString cityKey = QStringLiteral("city");
const QString countryKey = QStringLiteral("country");
const QString countryCodeKey = QStringLiteral("countryCode");
const QString latitudeKey = QStringLiteral("latitude");
const QString longitudeKey = QStringLiteral("longitude");
const QString timezoneKey = QStringLiteral("timezone");

Error unreadable()
{
    return Error{QStringLiteral("A stored place lacks a member or has one of the wrong kind")};
}
} // namespace

QJsonObject Location::toJson() const
{
    return {{shortNameMember, shortName},
            {longNameMember, longName},
            {countryCodeMember, countryCode},
            {coordinatesMember, coordinates.toJson()},
            {timezoneMember, timezone}};
}

std::expected<Location, Error> Location::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(unreadable());
    const QJsonObject json = value.toObject();
    // All four text members must be strings. A missing member reads as undefined and fails the
    // same way a number would. Any single failure rejects the whole place with the same error.
    for (const QString& member :
         {shortNameMember, longNameMember, countryCodeMember, timezoneMember}) {
        if (!json.value(member).isString())
            return std::unexpected(unreadable());
    }
    const auto coordinates = Coordinates::fromJson(json.value(coordinatesMember));
    if (!coordinates)
        return std::unexpected(unreadable());
    // The members are given in declaration order: short name, long name, country code,
    // coordinates, time zone.
    return Location{json.value(shortNameMember).toString(), json.value(longNameMember).toString(),
                    json.value(countryCodeMember).toString(), *coordinates,
                    json.value(timezoneMember).toString()};
}

Components Location::components() const
{
    return {{cityKey, shortName},
            {countryKey, longName},
            {countryCodeKey, countryCode},
            {latitudeKey, coordinates.latitude},
            {longitudeKey, coordinates.longitude},
            {timezoneKey, timezone}};
}

Location Location::fromComponents(const Components& components)
{
    // Missing or mistyped texts become empty and coordinates become 0. A broken dictionary
    // therefore gives a place at 0, 0 with no time zone, rather than failing.
    return {valueString(components, cityKey, {}),
            valueString(components, countryKey, {}),
            valueString(components, countryCodeKey, {}),
            {componentDouble(components.value(latitudeKey)).value_or(0),
             componentDouble(components.value(longitudeKey)).value_or(0)},
            valueString(components, timezoneKey, {})};
}

Location Location::fromGeocodedPlace(const GeocodedPlace& place)
{
    // The short name falls back from the place's own name to its region, then to its country. If
    // all three are empty, it stays empty.
    QString shortName = place.name;
    if (shortName.isEmpty())
        shortName = place.locality;
    if (shortName.isEmpty())
        shortName = place.country;
    return {shortName, place.title, place.isoCountryCode, place.coordinate,
            place.timeZone.value_or(QString())};
}

QFuture<Location> Location::updatingTimeZoneIfNeeded(Geocoder& geocoder) const
{
    // A place that already has a zone comes back at once, with no geocoder call.
    if (!timezone.isEmpty())
        return QtFuture::makeReadyFuture(*this);
    return geocoder.timeZone(coordinates)
        .then([place = *this](const std::optional<QString>& zone) mutable {
            if (zone && !zone->isEmpty())
                place.timezone = *zone;
            return place;
        })
        .onCanceled([place = *this] { return place; });
}

const Location& Location::lasVegas()
{
    // The function-local static is built once, on first use, and each call returns the same
    // reference.
    static const Location place{QStringLiteral("Las Vegas"),
                                QStringLiteral("Las Vegas, NV United States"),
                                QStringLiteral("US"),
                                {36.2333, -115.2654},
                                QStringLiteral("America/Los_Angeles")};
    return place;
}

const Location& Location::milano()
{
    static const Location place{QStringLiteral("Milano"),
                                QStringLiteral("Milano, MI Italy"),
                                QStringLiteral("ITA"),
                                {45.447319, 9.118788},
                                QStringLiteral("Europe/Rome")};
    return place;
}

} // namespace Brannox
