/*
 * Builds JSON objects shaped like a weather service's replies, timed from a given now: a full
 * reply with current weather, hourly and daily forecasts, plus next-hour and alert objects. Every
 * part carries its own copy of metadata(now), and every time in it is written by date. changed
 * makes a copy of any of these with one member at a dotted path replaced or removed, so a test can
 * break one field at a time. text turns the result into compact JSON bytes ready for a parser.
 */
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace Tirvelle::Test {

/// A complete weather service reply for `now`: current weather, `hourCount` hours and
/// `dayCount` days starting at the hour and day of `now`, every required member present.
class WeatherReplyFixture
{
public:
    // Converts to UTC and drops milliseconds through the format, e.g. 12:34:56.789 at +01:00
    // becomes 2026-…T11:34:56Z in form.
    static QString date(const QDateTime& at)
    {
        return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
    }

    // expireTime is one hour after now, and readTime is now itself.
    static QJsonObject metadata(const QDateTime& now)
    {
        return {{"attributionURL", "https://example.invalid/attribution"},
                {"expireTime", date(now.addSecs(3600))},
                {"latitude", 45.447},
                {"longitude", 9.119},
                {"readTime", date(now)},
                {"units", "m"},
                {"version", 1}};
    }

    // By default the reply holds 6 hours and 4 days.
    static QJsonObject reply(const QDateTime& now, int hourCount = 6, int dayCount = 4)
    {
        // Keeps now's date and hour fields with minutes and seconds cut, labelled UTC, e.g. 14:37
        // gives 14:00.
        const QDateTime hourStart = QDateTime(now.date(), QTime(now.time().hour(), 0), Qt::UTC);
        QJsonArray hours;
        for (int index = 0; index < hourCount; ++index) {
            // The qint64 cast keeps index * 3600 in 64 bits.
            const QDateTime at = hourStart.addSecs(qint64(index) * 3600);
            // daylight is true for hours 6 to 17, and temperature rises by one degree per hour
            // from 10.
            hours.append(QJsonObject{{"cloudCover", 0.25},
                                     {"conditionCode", "MostlyClear"},
                                     {"daylight", at.time().hour() >= 6 && at.time().hour() < 18},
                                     {"forecastStart", date(at)},
                                     {"humidity", 0.5},
                                     {"precipitationChance", 0},
                                     {"precipitationType", "clear"},
                                     {"pressure", 1012.5},
                                     {"pressureTrend", "steady"},
                                     {"temperature", 10.0 + index},
                                     {"temperatureApparent", 9.5},
                                     {"temperatureDewPoint", 2.0},
                                     {"uvIndex", 1},
                                     {"visibility", 20000},
                                     {"windDirection", 180},
                                     {"windGust", 5.5},
                                     {"windSpeed", 3.2},
                                     {"precipitationAmount", 0}});
        }
        QJsonArray days;
        // Days begin at midnight of now's date and run one day each.
        const QDateTime dayStart(now.date(), QTime(0, 0), Qt::UTC);
        for (int index = 0; index < dayCount; ++index) {
            const QDateTime at = dayStart.addDays(index);
            // Only the first day is Rain. The maximum rises and the minimum falls by one per day,
            // with sunrise at 06:00 and sunset at 18:00 of that day.
            days.append(QJsonObject{{"conditionCode", index == 0 ? "Rain" : "PartlyCloudy"},
                                    {"forecastEnd", date(at.addDays(1))},
                                    {"forecastStart", date(at)},
                                    {"maxUvIndex", 4},
                                    {"moonPhase", "waxingGibbous"},
                                    {"precipitationAmount", 1.5},
                                    {"precipitationChance", 0.4},
                                    {"precipitationType", "rain"},
                                    {"snowfallAmount", 0},
                                    {"sunrise", date(at.addSecs(6 * 3600))},
                                    {"sunset", date(at.addSecs(18 * 3600))},
                                    {"temperatureMax", 18.5 + index},
                                    {"temperatureMin", 7.25 - index}});
        }
        // The current weather block carries its own name and metadata, with asOf set to now.
        const QJsonObject current{{"name", "CurrentWeather"},
                                  {"metadata", metadata(now)},
                                  {"asOf", date(now)},
                                  {"cloudCover", 0.3},
                                  {"conditionCode", "PartlyCloudy"},
                                  {"daylight", true},
                                  {"humidity", 0.6},
                                  {"precipitationIntensity", 0},
                                  {"pressure", 1013.2},
                                  {"pressureTrend", "rising"},
                                  {"temperature", 12.75},
                                  {"temperatureApparent", 11.0},
                                  {"temperatureDewPoint", 4.5},
                                  {"uvIndex", 2},
                                  {"visibility", 18000.5},
                                  {"windDirection", 270},
                                  {"windGust", 8.0},
                                  {"windSpeed", 4.0}};
        // The daily and hourly blocks each get their own name and metadata, beside their lists.
        return {
            {"currentWeather", current},
            {"forecastDaily",
             QJsonObject{{"name", "DailyForecast"}, {"metadata", metadata(now)}, {"days", days}}},
            {"forecastHourly", QJsonObject{{"name", "HourlyForecast"},
                                           {"metadata", metadata(now)},
                                           {"hours", hours}}}};
    }

    // One minute entry and one summary entry, both starting at now and both without precipitation.
    static QJsonObject nextHour(const QDateTime& now)
    {
        return {{"name", "NextHourForecast"},
                {"metadata", metadata(now)},
                {"minutes", QJsonArray{QJsonObject{{"precipitationChance", 0},
                                                   {"precipitationIntensity", 0},
                                                   {"startTime", date(now)}}}},
                {"summary", QJsonArray{QJsonObject{{"condition", "clear"},
                                                   {"precipitationChance", 0},
                                                   {"precipitationIntensity", 0},
                                                   {"startTime", date(now)}}}}};
    }

    // One alert, effective at now and expiring two hours later.
    static QJsonObject alerts(const QDateTime& now)
    {
        return {{"name", "WeatherAlertCollection"},
                {"metadata", metadata(now)},
                {"alerts", QJsonArray{QJsonObject{{"certainty", "likely"},
                                                  {"countryCode", "IT"},
                                                  {"description", "Wind"},
                                                  {"effectiveTime", date(now)},
                                                  {"expireTime", date(now.addSecs(7200))},
                                                  {"id", "6f1e0a4e-3b1c-4c8e-9a4d-2f0b7c1d9e10"},
                                                  {"issuedTime", date(now)},
                                                  {"responses", QJsonArray{"monitor"}},
                                                  {"severity", "moderate"},
                                                  {"source", "Service"},
                                                  {"urgency", "expected"}}}}};
    }

    /// A copy with the member at a dotted path ("forecastDaily.days.0.moonPhase") set, or
    /// removed when `value` is none.
    static QJsonValue changed(const QJsonValue& root, QStringList path,
                              const std::optional<QJsonValue>& value)
    {
        // At the end of the path, the new value is returned. An array slot given no value becomes
        // null, since only object members are removed.
        if (path.isEmpty())
            return value.value_or(QJsonValue());
        // Each level uses up one step; path is taken by value, so the caller's list is untouched.
        const QString step = path.takeFirst();
        if (root.isArray()) {
            QJsonArray array = root.toArray();
            // Array steps are read as indices, and a step that is not a number reads as 0.
            const int index = step.toInt();
            // The array is a copy, rebuilt with the changed element and returned, so root is left
            // as it was.
            array[index] = changed(array.at(index), path, value);
            return array;
        }
        // Anything that is not an array is read as an object, and toObject gives an empty one for
        // missing members. So changed on path "a.b" with 1 creates {"a":{"b":1}}.
        QJsonObject object = root.toObject();
        // Removal happens one level up from the last step; for example,
        // forecastDaily.days.0.moonPhase with no value drops moonPhase from the first day.
        if (path.isEmpty() && !value)
            object.remove(step);
        else
            object[step] = changed(object.value(step), path, value);
        return object;
    }

    static QByteArray text(const QJsonValue& value)
    {
        // A value that is not an object is written as an empty object.
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
};

} // namespace Tirvelle::Test
