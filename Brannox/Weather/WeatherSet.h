#pragma once

#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace Brannox::WeatherKitAPI {

// The weather service's reply. Decoding checks every record the reply holds against the
// service's schema - required members, JSON kinds, whole integers, enumeration texts, dates,
// UUIDs - also in the data sets and members nothing reads; the first fault fails the whole
// reply. Only the members the forecast is built from are kept.

struct CurrentWeather
{
    QString name;
    QDateTime asOf;
    QString conditionCode;
    std::optional<bool> daylight;
    double temperature = 0;
};

struct DayWeatherConditions
{
    QString conditionCode;
    QDateTime forecastEnd;
    QDateTime forecastStart;
    double temperatureMax = 0;
    double temperatureMin = 0;
};

struct DailyForecast
{
    QString name;
    QList<DayWeatherConditions> days;
};

struct HourWeatherConditions
{
    QString conditionCode;
    std::optional<bool> daylight;
    QDateTime forecastStart;
    double temperature = 0;
};

struct HourlyForecast
{
    QString name;
    QList<HourWeatherConditions> hours;
};

struct WeatherSet
{
    std::optional<CurrentWeather> currentWeather;
    std::optional<DailyForecast> forecastDaily;
    std::optional<HourlyForecast> forecastHourly;
    /// Checked, not kept.
    bool hasForecastNextHour = false;
    bool hasWeatherAlerts = false;

    /// The reply body: a JSON object. The error names the member at fault.
    static std::expected<WeatherSet, Error> decode(const QByteArray& body);
};

/// "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM" / "-HH:MM", nothing more (no
/// fraction, no missing seconds, no other ISO 8601 form).
std::optional<QDateTime> parseDate(QStringView text);

} // namespace Brannox::WeatherKitAPI
