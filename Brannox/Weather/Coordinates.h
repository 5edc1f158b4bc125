#pragma once

#include <QHashFunctions>
#include <QJsonObject>

#include <optional>

namespace Brannox {

/// A position in degrees (north, east). Equal as numbers: 0 equals -0, NaN equals nothing.
struct Coordinates
{
    double latitude = 0;
    double longitude = 0;

    /// {"latitude": ..., "longitude": ...}
    QJsonObject toJson() const;
    /// Both members must be numbers.
    static std::optional<Coordinates> fromJson(const QJsonValue& json);

    friend bool operator==(const Coordinates&, const Coordinates&) = default;
};

/// Feeds both numbers' bit patterns, -0 as 0, so that equal coordinates hash alike.
size_t qHash(const Coordinates& coordinates, size_t seed = 0);

} // namespace Brannox

template<>
struct std::hash<Brannox::Coordinates>
{
    size_t operator()(const Brannox::Coordinates& coordinates) const
    {
        return Brannox::qHash(coordinates);
    }
};
