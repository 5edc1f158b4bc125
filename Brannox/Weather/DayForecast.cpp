#include "Brannox/Weather/DayForecast.h"

#include "Brannox/Weather/ComponentsReaders.h"
#include "Brannox/Weather/ForecastDate.h"

namespace Brannox {

namespace {
const QString conditionKey = QStringLiteral("condition");
const QString dateKey = QStringLiteral("date");
const QString temperatureMaxKey = QStringLiteral("temperatureMax");
const QString temperatureMinKey = QStringLiteral("temperatureMin");
const QString iconKey = QStringLiteral("icon");
} // namespace

Components DayForecast::components() const
{
    return appending(Components{{conditionKey, condition},
                                {dateKey, forecastDateComponent(date)},
                                {temperatureMaxKey, temperatureMax},
                                {temperatureMinKey, temperatureMin}},
                     iconKey, icon);
}

DayForecast DayForecast::fromComponents(const Components& components)
{
    return {forecastDateFromComponent(components.value(dateKey)),
            valueString(components, conditionKey, {}),
            componentDouble(components.value(temperatureMaxKey)).value_or(0),
            componentDouble(components.value(temperatureMinKey)).value_or(0),
            valueOptionalString(components, iconKey, std::nullopt)};
}

} // namespace Brannox
