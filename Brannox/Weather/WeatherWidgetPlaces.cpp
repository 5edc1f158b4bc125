#include "Brannox/Weather/WeatherWidgetPlaces.h"

#include <QSet>

#include <cstdio>

namespace Brannox {

namespace {

qsizetype distinct(const QList<Coordinates>& places)
{
    return QSet<Coordinates>(places.begin(), places.end()).size();
}

void printCount(qsizetype count)
{
    std::printf("Weather Widgets Update, count: %lld\n", static_cast<long long>(count));
    std::fflush(stdout);
}

} // namespace

WeatherWidgetPlaces& WeatherWidgetPlaces::shared()
{
    static WeatherWidgetPlaces places;
    return places;
}

int WeatherWidgetPlaces::count() const
{
    std::lock_guard lock(m_mutex);
    return int(distinct(m_places));
}

void WeatherWidgetPlaces::add(const Coordinates& coordinates)
{
    replace(std::nullopt, coordinates);
}

void WeatherWidgetPlaces::remove(const Coordinates& coordinates)
{
    replace(coordinates, std::nullopt);
}

void WeatherWidgetPlaces::replace(const std::optional<Coordinates>& old,
                                  const std::optional<Coordinates>& coordinates)
{
    QList<qsizetype> counts;
    {
        std::lock_guard lock(m_mutex);
        if (old) {
            // The last listing of the place goes, as each widget listed it once.
            if (const qsizetype at = m_places.lastIndexOf(*old); at >= 0) {
                m_places.removeAt(at);
                counts.append(distinct(m_places));
            }
        }
        if (coordinates) {
            m_places.append(*coordinates);
            counts.append(distinct(m_places));
        }
    }
    for (qsizetype count : counts)
        printCount(count);
}

} // namespace Brannox
