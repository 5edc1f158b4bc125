#pragma once

#include "Brannox/Foundation/Error.h"
#include "Brannox/Weather/GeocodedPlace.h"

#include <QFuture>
#include <QList>

#include <expected>
#include <optional>

namespace Brannox {

/// Finds places by free text and the time zone of a coordinate: the place search of the
/// options and the missing time zone of a `Location`. The composition root installs the
/// offline backend (`OfflineGeocoder`); tests a fake. Futures finish on the caller's thread.
class Geocoder
{
public:
    using SearchResult = std::expected<QList<GeocodedPlace>, Error>;

    virtual ~Geocoder();

    /// The places matching `query`, best first; an empty list when nothing matches.
    virtual QFuture<SearchResult> search(const QString& query) = 0;
    /// The time-zone identifier at `coordinate`, none when it cannot tell.
    virtual QFuture<std::optional<QString>> timeZone(const Coordinates& coordinate) = 0;

    /// The installed instance; without one the process stops (a wiring fault).
    static Geocoder& shared();
    /// Not owned; returns the one it replaces.
    static Geocoder* setShared(Geocoder* geocoder);
};

} // namespace Brannox
