/*
 * Checks a weather reply against a table of nested schemas, then copies out the few members the
 * forecast uses. Each Schema lists Members. check walks an object member by member, and checkValue
 * tests one value by its Kind, recursing through check for records. The first fault anywhere ends
 * the walk with a path such as "forecastDaily.days[2].forecastStart". decode parses the JSON,
 * checks it from the top-level weatherSet schema, and only then reads values, so the readers can
 * assume every required member is present and well formed.
 */
#include "Brannox/Weather/WeatherSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <vector>

namespace Brannox::WeatherKitAPI {

namespace {

// What checkValue tests a value for. Each member names one kind; for a list member, that kind
// applies to every element.
enum class Kind
{
    text,
    number,
    // A JSON number with no fractional part, within the qint64 range.
    integer,
    boolean,
    date,
    uuid,
    // A nested object, checked against the member's own schema.
    record,
    // Text that must be one of the member's listed values.
    enumeration,
};

struct Schema;

struct Member
{
    // The JSON key, matched exactly as written.
    QLatin1StringView key;
    Kind kind;
    // A required member that is absent or null fails the check; an optional one is skipped.
    bool required = true;
    // When set, the value must be an array, and each element is checked as the member's kind.
    bool list = false;
    // Must be set for Kind::record, since checkValue dereferences it.
    const Schema* record = nullptr;
    // Must be set for Kind::enumeration, for the same reason.
    const QStringList* values = nullptr;
};

struct Schema
{
    // Checked in this order, so the first fault in the list is the one reported.
    std::vector<Member> members;
};

// The helpers below build members. record and enumeration store the address of a namespace-scope
// table, which lives as long as the program.
Member required(const char* key, Kind kind)
{
    return {QLatin1StringView(key), kind};
}
Member optional(const char* key, Kind kind)
{
    return {QLatin1StringView(key), kind, false};
}
Member record(const char* key, const Schema& schema, bool isRequired = true)
{
    return {QLatin1StringView(key), Kind::record, isRequired, false, &schema};
}
// An array of nested objects; always required.
Member records(const char* key, const Schema& schema)
{
    return {QLatin1StringView(key), Kind::record, true, true, &schema};
}
Member enumeration(const char* key, const QStringList& values, bool isRequired = true,
                   bool list = false)
{
    return {QLatin1StringView(key), Kind::enumeration, isRequired, list, nullptr, &values};
}

// QStringList::contains compares case-sensitively by default, so "Rain" fails where "rain" passes.
const QStringList precipitationTypes{"clear", "precipitation", "rain", "snow",
                                     "sleet", "hail",          "mixed"};
const QStringList moonPhases{"new",          "firstQuarter",   "full",           "waningGibbous",
                             "thirdQuarter", "waningCrescent", "waxingCrescent", "waxingGibbous"};
const QStringList pressureTrends{"falling", "rising", "steady"};
// Only "m" is accepted; any other units text fails the whole reply.
const QStringList unitsSystems{"m"};
const QStringList certainties{"observed", "likely", "possible", "unlikely", "unknown"};
const QStringList severities{"extreme", "severe", "moderate", "minor", "unknown"};
const QStringList urgencies{"immediate", "expected", "future", "past", "unknown"};
const QStringList responseTypes{"shelter", "evacuate", "prepare",  "execute", "avoid",
                                "monitor", "assess",   "allClear", "none"};

// Every data set carries this record, so a missing expireTime, readTime or version in any set
// fails the reply.
const Schema metadata{{
    optional("attributionURL", Kind::text),
    required("expireTime", Kind::date),
    optional("language", Kind::text),
    required("latitude", Kind::number),
    required("longitude", Kind::number),
    optional("providerLogo", Kind::text),
    optional("providerName", Kind::text),
    required("readTime", Kind::date),
    optional("reportedTime", Kind::date),
    optional("temporarilyUnavailable", Kind::boolean),
    enumeration("units", unitsSystems, false),
    required("version", Kind::integer),
}};

const Schema currentWeather{{
    required("name", Kind::text),
    record("metadata", metadata),
    required("asOf", Kind::date),
    optional("cloudCover", Kind::number),
    required("conditionCode", Kind::text),
    optional("daylight", Kind::boolean),
    required("humidity", Kind::number),
    required("precipitationIntensity", Kind::number),
    required("pressure", Kind::number),
    enumeration("pressureTrend", pressureTrends),
    required("temperature", Kind::number),
    required("temperatureApparent", Kind::number),
    required("temperatureDewPoint", Kind::number),
    required("uvIndex", Kind::integer),
    required("visibility", Kind::number),
    optional("windDirection", Kind::integer),
    optional("windGust", Kind::number),
    required("windSpeed", Kind::number),
}};

const Schema dayPartForecast{{
    required("cloudCover", Kind::number),
    required("conditionCode", Kind::text),
    required("forecastEnd", Kind::date),
    required("forecastStart", Kind::date),
    required("humidity", Kind::number),
    required("precipitationAmount", Kind::number),
    required("precipitationChance", Kind::number),
    enumeration("precipitationType", precipitationTypes),
    required("snowfallAmount", Kind::number),
    optional("windDirection", Kind::integer),
    required("windSpeed", Kind::number),
}};

const Schema dayWeatherConditions{{
    required("conditionCode", Kind::text),
    record("daytimeForecast", dayPartForecast, false),
    required("forecastEnd", Kind::date),
    required("forecastStart", Kind::date),
    required("maxUvIndex", Kind::integer),
    enumeration("moonPhase", moonPhases),
    optional("moonrise", Kind::date),
    optional("moonset", Kind::date),
    record("overnightForecast", dayPartForecast, false),
    required("precipitationAmount", Kind::number),
    required("precipitationChance", Kind::number),
    enumeration("precipitationType", precipitationTypes),
    required("snowfallAmount", Kind::number),
    optional("solarMidnight", Kind::date),
    optional("solarNoon", Kind::date),
    optional("sunrise", Kind::date),
    optional("sunriseAstronomical", Kind::date),
    optional("sunriseCivil", Kind::date),
    optional("sunriseNautical", Kind::date),
    optional("sunset", Kind::date),
    optional("sunsetAstronomical", Kind::date),
    optional("sunsetCivil", Kind::date),
    optional("sunsetNautical", Kind::date),
    required("temperatureMax", Kind::number),
    required("temperatureMin", Kind::number),
}};

// Checked in full, though only the name and, for each day, the condition, start, end and two
// temperatures are kept.
const Schema dailyForecast{{
    required("name", Kind::text),
    record("metadata", metadata),
    records("days", dayWeatherConditions),
    optional("learnMoreURL", Kind::text),
}};

const Schema hourWeatherConditions{{
    required("cloudCover", Kind::number),
    required("conditionCode", Kind::text),
    optional("daylight", Kind::boolean),
    required("forecastStart", Kind::date),
    required("humidity", Kind::number),
    required("precipitationChance", Kind::number),
    enumeration("precipitationType", precipitationTypes),
    required("pressure", Kind::number),
    enumeration("pressureTrend", pressureTrends, false),
    optional("snowfallIntensity", Kind::number),
    required("temperature", Kind::number),
    required("temperatureApparent", Kind::number),
    optional("temperatureDewPoint", Kind::number),
    required("uvIndex", Kind::integer),
    required("visibility", Kind::number),
    optional("windDirection", Kind::integer),
    optional("windGust", Kind::number),
    required("windSpeed", Kind::number),
    optional("precipitationAmount", Kind::number),
}};

const Schema hourlyForecast{{
    required("name", Kind::text),
    record("metadata", metadata),
    records("hours", hourWeatherConditions),
}};

const Schema forecastMinute{{
    required("precipitationChance", Kind::number),
    required("precipitationIntensity", Kind::number),
    required("startTime", Kind::date),
}};

const Schema forecastPeriodSummary{{
    enumeration("condition", precipitationTypes),
    optional("endTime", Kind::date),
    required("precipitationChance", Kind::number),
    required("precipitationIntensity", Kind::number),
    required("startTime", Kind::date),
}};

// Checked but never read: decode only records whether it was present.
const Schema nextHourForecast{{
    required("name", Kind::text),
    record("metadata", metadata),
    optional("forecastEnd", Kind::date),
    optional("forecastStart", Kind::date),
    records("minutes", forecastMinute),
    records("summary", forecastPeriodSummary),
}};

const Schema weatherAlertSummary{{
    optional("areaId", Kind::text),
    optional("areaName", Kind::text),
    enumeration("certainty", certainties),
    required("countryCode", Kind::text),
    required("description", Kind::text),
    optional("detailsUrl", Kind::text),
    required("effectiveTime", Kind::date),
    optional("eventEndTime", Kind::date),
    optional("eventOnsetTime", Kind::date),
    required("expireTime", Kind::date),
    required("id", Kind::uuid),
    required("issuedTime", Kind::date),
    enumeration("responses", responseTypes, true, true),
    enumeration("severity", severities),
    required("source", Kind::text),
    enumeration("urgency", urgencies, false),
}};

// An empty alerts array passes; each alert's id must be a UUID.
const Schema weatherAlertCollection{{
    required("name", Kind::text),
    record("metadata", metadata),
    records("alerts", weatherAlertSummary),
    optional("detailsUrl", Kind::text),
}};

// All five data sets are optional here; which of them a forecast needs is decided after decoding.
const Schema weatherSet{{
    record("currentWeather", currentWeather, false),
    record("forecastDaily", dailyForecast, false),
    record("forecastHourly", hourlyForecast, false),
    record("forecastNextHour", nextHourForecast, false),
    record("weatherAlerts", weatherAlertCollection, false),
}};

std::optional<Error> check(const QJsonObject& object, const Schema& schema, const QString& path);

// The message is a fixed text followed by the path and the problem, for example "...
// currentWeather.humidity is missing".
Error fault(const QString& path, const char* problem)
{
    return Error{QStringLiteral("The weather reply is not in the expected form: %1 %2")
                     .arg(path, QLatin1StringView(problem))};
}

bool isWholeNumber(const QJsonValue& value)
{
    const double number = value.toDouble();
    // 9.2e18 is under the qint64 limit of about 9.22e18, so any value that passes fits a 64-bit
    // integer; NaN and infinity fail std::isfinite.
    return std::isfinite(number) && std::trunc(number) == number && std::abs(number) <= 9.2e18;
}

bool isUuid(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // Either letter case is accepted; braces or a missing dash fail.
    return pattern.match(text).hasMatch();
}

std::optional<Error> checkValue(const QJsonValue& value, const Member& member, const QString& path)
{
    switch (member.kind) {
    case Kind::text:
        if (!value.isString())
            return fault(path, "is not a text");
        break;
    case Kind::number:
        if (!value.isDouble())
            return fault(path, "is not a number");
        break;
    case Kind::integer:
        // Qt keeps every JSON number as a double, so isDouble is the number test and isWholeNumber
        // adds the integer rule: 3.0 passes, 3.5 fails.
        if (!value.isDouble() || !isWholeNumber(value))
            return fault(path, "is not a whole number");
        break;
    case Kind::boolean:
        if (!value.isBool())
            return fault(path, "is not a Boolean");
        break;
    case Kind::date:
        // A date must be text that parseDate accepts. The readers use the same parser, so any
        // checked date reads back.
        if (!value.isString() || !parseDate(value.toString()))
            return fault(path, "is not a date");
        break;
    case Kind::uuid:
        if (!value.isString() || !isUuid(value.toString()))
            return fault(path, "is not a UUID");
        break;
    case Kind::record:
        if (!value.isObject())
            return fault(path, "is not an object");
        // Recurses with this member's path as the prefix, so a nested fault names its full route.
        return check(value.toObject(), *member.record, path);
    case Kind::enumeration:
        if (!value.isString() || !member.values->contains(value.toString()))
            return fault(path, "is not one of its known values");
        break;
    }
    return std::nullopt;
}

std::optional<Error> check(const QJsonObject& object, const Schema& schema, const QString& path)
{
    for (const Member& member : schema.members) {
        const QString memberPath =
            path.isEmpty() ? QString(member.key) : path + u'.' + QString(member.key);
        const QJsonValue value = object.value(member.key);
        // A JSON null counts as absent, so an optional member may be null but a required one may
        // not.
        if (value.isUndefined() || value.isNull()) {
            if (member.required)
                return fault(memberPath, "is missing");
            continue;
        }
        if (!member.list) {
            if (auto error = checkValue(value, member, memberPath))
                return error;
            continue;
        }
        // A list member that is present must be an array; an empty array passes.
        if (!value.isArray())
            return fault(memberPath, "is not a list");
        const QJsonArray elements = value.toArray();
        for (qsizetype index = 0; index < elements.size(); ++index) {
            // Elements are indexed from zero, as in "forecastDaily.days[0]".
            const QString elementPath = memberPath + QStringLiteral("[%1]").arg(index);
            const QJsonValue element = elements.at(index);
            // A null element always fails, even though null is allowed for an optional member
            // itself.
            if (element.isNull())
                return fault(elementPath, "is missing");
            if (auto error = checkValue(element, member, elementPath))
                return error;
        }
    }
    return std::nullopt;
}

// Only called on checked objects.
QDateTime date(const QJsonObject& object, QLatin1StringView key)
{
    // Every key passed here is a required date that check ran through parseDate, so the optional
    // is never empty when dereferenced.
    return *parseDate(object.value(key).toString());
}

std::optional<bool> optionalBool(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    // An absent or null daylight stays unknown rather than becoming false.
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

CurrentWeather currentWeatherFrom(const QJsonObject& object)
{
    // Of the current weather, only these five members are kept; the rest was checked and is
    // dropped.
    return {object.value(QLatin1StringView("name")).toString(),
            date(object, QLatin1StringView("asOf")),
            object.value(QLatin1StringView("conditionCode")).toString(),
            optionalBool(object, QLatin1StringView("daylight")),
            object.value(QLatin1StringView("temperature")).toDouble()};
}

DailyForecast dailyForecastFrom(const QJsonObject& object)
{
    DailyForecast forecast{object.value(QLatin1StringView("name")).toString(), {}};
    // check has already shown that days is an array of objects, so toArray and toObject lose
    // nothing here.
    for (const QJsonValue& element : object.value(QLatin1StringView("days")).toArray()) {
        const QJsonObject day = element.toObject();
        forecast.days.append({day.value(QLatin1StringView("conditionCode")).toString(),
                              date(day, QLatin1StringView("forecastEnd")),
                              date(day, QLatin1StringView("forecastStart")),
                              day.value(QLatin1StringView("temperatureMax")).toDouble(),
                              day.value(QLatin1StringView("temperatureMin")).toDouble()});
    }
    return forecast;
}

HourlyForecast hourlyForecastFrom(const QJsonObject& object)
{
    HourlyForecast forecast{object.value(QLatin1StringView("name")).toString(), {}};
    // Hours keep their reply order and count; nothing is trimmed here.
    for (const QJsonValue& element : object.value(QLatin1StringView("hours")).toArray()) {
        const QJsonObject hour = element.toObject();
        forecast.hours.append({hour.value(QLatin1StringView("conditionCode")).toString(),
                               optionalBool(hour, QLatin1StringView("daylight")),
                               date(hour, QLatin1StringView("forecastStart")),
                               hour.value(QLatin1StringView("temperature")).toDouble()});
    }
    return forecast;
}

bool present(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    // Uses the same absent-or-null test as check, so a part that check skipped is also not read.
    return !value.isUndefined() && !value.isNull();
}

} // namespace

std::optional<QDateTime> parseDate(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    // The pattern is anchored at both ends, so fractions of a second or a trailing space fail.
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };
    // QDate rejects impossible days, such as month 13 or February 30, by giving an invalid date.
    const QDate day(number(1), number(2), number(3));
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    // A leap second (60) fails, as does hour 24.
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int offset = 0;
    // Group 7 is the "Z". Without it, groups 8 to 10 hold the sign, hours and minutes of the
    // offset.
    if (!match.hasCaptured(7)) {
        if (number(9) > 23 || number(10) > 59)
            return std::nullopt;
        // For example, "+05:30" gives (5 × 60 + 30) × 60 = 19,800 seconds.
        offset = (number(9) * 60 + number(10)) * 60;
        if (match.capturedView(8) == u"-")
            offset = -offset;
    }
    const QDateTime utc(day, QTime(hour, minute, second), QTimeZone::utc());
    // The wall time is built as UTC and shifted back by the offset: "10:00:00+02:00" becomes
    // 08:00:00 UTC, while a "-" offset moves it forward.
    return utc.addSecs(-offset);
}

std::expected<WeatherSet, Error> WeatherSet::decode(const QByteArray& body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Any JSON syntax error gives one fixed message, without the parser's position.
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(Error{QStringLiteral("The weather reply is not JSON")});
    if (!document.isObject())
        return std::unexpected(fault(QStringLiteral("the reply"), "is not an object"));
    const QJsonObject object = document.object();
    // The whole reply is checked before anything is read, so one bad member anywhere, even in a
    // data set nothing reads, fails decoding.
    if (auto error = check(object, weatherSet, {}))
        return std::unexpected(*error);

    WeatherSet set;
    if (present(object, QLatin1StringView("currentWeather")))
        set.currentWeather =
            currentWeatherFrom(object.value(QLatin1StringView("currentWeather")).toObject());
    if (present(object, QLatin1StringView("forecastDaily")))
        set.forecastDaily =
            dailyForecastFrom(object.value(QLatin1StringView("forecastDaily")).toObject());
    if (present(object, QLatin1StringView("forecastHourly")))
        set.forecastHourly =
            hourlyForecastFrom(object.value(QLatin1StringView("forecastHourly")).toObject());
    // These two sets are checked, but only their presence is kept.
    set.hasForecastNextHour = present(object, QLatin1StringView("forecastNextHour"));
    set.hasWeatherAlerts = present(object, QLatin1StringView("weatherAlerts"));
    return set;
}

} // namespace Brannox::WeatherKitAPI
