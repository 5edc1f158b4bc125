/*
 * Writes one forecast hour into a components dictionary and reads it back, with its date as
 * seconds since 1970.
 */
#include "Brannox/Weather/HourForecast.h"

#include "Brannox/Weather/ComponentsReaders.h"
#include "Brannox/Weather/ForecastDate.h"

namespace Brannox {

namespace {
const QString dateKey = QStringLiteral("date");
const QString temperatureKey = QStringLiteral("temperature");
const QString hourIconKey = QStringLiteral("icon");
} // namespace

Components HourForecast::components() const
{
    return appending(
        Components{{dateKey, forecastDateComponent(date)}, {temperatureKey, temperature}},
        hourIconKey, icon);
}

HourForecast HourForecast::fromComponents(const Components& components)
{
    // A date that is missing or not a number reads as the current time, and a non-number
    // temperature reads as 0. An icon of another kind reads as none, because none is the default
    // passed here.
    return {forecastDateFromComponent(components.value(dateKey)),
            componentDouble(components.value(temperatureKey)).value_or(0),
            valueOptionalString(components, hourIconKey, std::nullopt)};
}

} // namespace Brannox
