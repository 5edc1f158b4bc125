/*
 * Writes one forecast day into a components dictionary and reads it back, with the date as seconds
 * since 1970 and the icon only when set.
 */
#include "Brannox/Weather/DayForecast.h"

#include "Brannox/Weather/ComponentsReaders.h"
#include "Brannox/Weather/ForecastDate.h"

namespace Brannox {

namespace {
const QString dayConditionKey = QStringLiteral("condition");
const QString dayDateKey = QStringLiteral("date");
const QString temperatureMaxKey = QStringLiteral("temperatureMax");
const QString temperatureMinKey = QStringLiteral("temperatureMin");
const QString dayIconKey = QStringLiteral("icon");
} // namespace

Components DayForecast::components() const
{
    // appending adds the icon entry to the four fixed keys; the header states the key appears only
    // when there is an icon.
    return appending(Components{{dayConditionKey, condition},
                                {dayDateKey, forecastDateComponent(date)},
                                {temperatureMaxKey, temperatureMax},
                                {temperatureMinKey, temperatureMin}},
                     dayIconKey, icon);
}

DayForecast DayForecast::fromComponents(const Components& components)
{
    // The initializers follow the member order (date, condition, max, min, icon), not the key
    // order. A missing or non-number temperature reads as 0, and an icon of another kind reads as
    // none, because none is the default passed.
    return {forecastDateFromComponent(components.value(dayDateKey)),
            valueString(components, dayConditionKey, {}),
            componentDouble(components.value(temperatureMaxKey)).value_or(0),
            componentDouble(components.value(temperatureMinKey)).value_or(0),
            valueOptionalString(components, dayIconKey, std::nullopt)};
}

} // namespace Brannox
