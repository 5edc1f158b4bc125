#pragma once

#include "Brannox/Weather/Coordinates.h"

#include <QList>

#include <mutex>
#include <optional>

namespace Brannox {

/// The places weather is shown for: each weather-showing widget (a weather widget, a clock
/// with its weather line) lists its place once while it shows it. `WeatherManager` keeps a
/// forecast the longer, the more distinct places there are. Each change prints "Weather
/// Widgets Update, count: N" on standard output. Safe from any thread.
class WeatherWidgetPlaces
{
public:
    static WeatherWidgetPlaces& shared();

    /// The number of distinct places listed.
    int count() const;
    /// A widget starts showing weather for a place.
    void add(const Coordinates& coordinates);
    /// A widget stops; removes one listing of the place, when there is one.
    void remove(const Coordinates& coordinates);
    /// A widget's place changes; either side may be none.
    void replace(const std::optional<Coordinates>& old,
                 const std::optional<Coordinates>& coordinates);

private:
    mutable std::mutex m_mutex;
    QList<Coordinates> m_places;
};

} // namespace Brannox
