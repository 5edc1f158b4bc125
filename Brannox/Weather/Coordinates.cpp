/*
 * Converts coordinates to and from a two-member JSON object, and hashes them consistently with
 * their member-wise equality.
 */
#include "Brannox/Weather/Coordinates.h"

#include <bit>

namespace Brannox {

QJsonObject Coordinates::toJson() const
{
    return {{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
}

std::optional<Coordinates> Coordinates::fromJson(const QJsonValue& json)
{
    const QJsonValue latitude = json[QLatin1StringView("latitude")];
    const QJsonValue longitude = json[QLatin1StringView("longitude")];
    if (!json.isObject() || !latitude.isDouble() || !longitude.isDouble())
        return std::nullopt;
    return Coordinates{latitude.toDouble(), longitude.toDouble()};
}

size_t qHash(const Coordinates& coordinates, size_t seed)
{
    const auto bits = [](double value) {
        // Since -0.0 == 0.0 is true, this maps -0 to +0 before taking the bit pattern. Without it,
        // -0 and 0 would compare equal but hash differently.
        return std::bit_cast<quint64>(value == 0.0 ? 0.0 : value);
    };
    return qHashMulti(seed, bits(coordinates.latitude), bits(coordinates.longitude));
}

} // namespace Brannox
