#include "Brannox/Weather/ForecastDate.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <cmath>

namespace Brannox {

double forecastDateComponent(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime forecastDateFromComponent(const QVariant& value)
{
    const auto seconds = componentDouble(value);
    // Beyond what a date can hold reads like a missing one.
    if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > 8.0e15)
        return Clock::shared().now();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)), Qt::UTC);
}

} // namespace Brannox
