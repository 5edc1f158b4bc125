/*
 * Turns a whole forecast into components and back, with its hourly and daily entries as lists of
 * nested dictionaries, and builds a fixed sample forecast. Reading never fails. Scalar entries
 * fall back to empty text or 0, and the icon to none. Each list is rebuilt entry by entry through
 * that entry type's own fromComponents, so a mistyped field inside an entry takes that entry's
 * default rather than rejecting the list.
 */
#include "Brannox/Weather/Forecast.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/ComponentsReaders.h"
#include "Brannox/Weather/Location.h"

namespace Brannox {

namespace {
const QString forecastCityKey = QStringLiteral("city");
const QString forecastConditionKey = QStringLiteral("condition");
const QString forecastTemperatureKey = QStringLiteral("temperature");
const QString forecastTemperatureMaxKey = QStringLiteral("temperatureMax");
const QString forecastTemperatureMinKey = QStringLiteral("temperatureMin");
const QString hoursKey = QStringLiteral("hours");
const QString daysKey = QStringLiteral("days");
const QString forecastIconKey = QStringLiteral("icon");

template<typename Entry>
QVariantList entriesComponents(const QList<Entry>& entries)
{
    // Each entry becomes its own dictionary inside a variant list, in the same order as the
    // entries.
    QVariantList list;
    for (const Entry& entry : entries)
        list.append(entry.components());
    return list;
}

// One element that is not a dictionary empties the whole list.
template<typename Entry>
QList<Entry> entriesFromComponents(const QVariant& value)
{
    // Anything but a variant list reads as no entries, including the invalid QVariant that a
    // missing key gives.
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QList<Entry> entries;
    for (const QVariant& element : value.toList()) {
        const auto dictionary = componentMap(element);
        if (!dictionary)
            return {};
        entries.append(Entry::fromComponents(*dictionary));
    }
    return entries;
}
} // namespace

Components Forecast::components() const
{
    return appending(Components{{forecastCityKey, locationName},
                                {forecastConditionKey, condition},
                                {forecastTemperatureKey, temperature},
                                {forecastTemperatureMaxKey, temperatureMax},
                                {forecastTemperatureMinKey, temperatureMin},
                                {hoursKey, entriesComponents(hours)},
                                {daysKey, entriesComponents(days)}},
                     forecastIconKey, icon);
}

Forecast Forecast::fromComponents(const Components& components)
{
    // The initializers follow the member order of Forecast: the name stored under "city", then
    // condition, the three temperatures, hours, days and icon.
    return {valueString(components, forecastCityKey, {}),
            valueString(components, forecastConditionKey, {}),
            componentDouble(components.value(forecastTemperatureKey)).value_or(0),
            componentDouble(components.value(forecastTemperatureMaxKey)).value_or(0),
            componentDouble(components.value(forecastTemperatureMinKey)).value_or(0),
            entriesFromComponents<HourForecast>(components.value(hoursKey)),
            entriesFromComponents<DayForecast>(components.value(daysKey)),
            valueOptionalString(components, forecastIconKey, std::nullopt)};
}

Forecast Forecast::preview(const Location& location)
{
    const QString sun = QStringLiteral("sun.max.fill");
    const QDateTime now = Clock::shared().now();
    // The current, maximum and minimum temperatures are all 20. Hours and days start empty, and
    // the loops below fill them.
    Forecast forecast{location.shortName, QStringLiteral("Mostly sunny"), 20, 20, 20, {}, {}, sun};
    for (int hour = 0; hour < 6; ++hour)
        forecast.hours.append({now.addSecs(qint64(hour) * 3600), 20, sun});
    // Calendar days in local time, so a day is 23 or 25 hours across a clock change.
    const QDateTime local = now.toLocalTime();
    for (int day = 0; day < 4; ++day) {
        // addDays on the local time keeps the local clock time across a clock change. An invalid
        // result falls back to now, and each day's date is stored in UTC.
        const QDateTime date = local.addDays(day);
        forecast.days.append({date.isValid() ? date.toUTC() : now, {}, 20, 20, sun});
    }
    return forecast;
}

} // namespace Brannox
