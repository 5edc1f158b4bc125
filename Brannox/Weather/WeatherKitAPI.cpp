/*
 * Turns a place and a weather service account into a Forecast through one signed HTTPS request.
 * forecast() checks the account and forms the address first. It then waits through NetworkSession
 * for the internet, makes a bearer token and sends a GET, and on reply runs decodeReply and then
 * makeForecast. The future is returned at once, and any step's failure arrives in it as an Error
 * result. isKnownTimeZone vets the zone text before it is placed in the address.
 */
#include "Brannox/Weather/WeatherKitAPI.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/DoubleDescription.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherCondition.h"
#include "Brannox/Weather/WebTokenSigner.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Brannox::WeatherKitAPI {

namespace {

// Seconds between the token's issue time and its expiry.
constexpr qint64 kTokenLifetime = 60;

// Serializes the one-element array ["text"] and strips the brackets, leaving a quoted,
// JSON-escaped string; for example abc gives "abc" with its quotes.
QByteArray jsonText(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Keeps '/' and ',' literal besides the unreserved characters, so "Europe/Rome" and the
// comma-separated data set list pass through unchanged.
QByteArray encoded(const QString& value)
{
    return QUrl::toPercentEncoding(value, "/,");
}

// Lower-cases only the first letter, so "MostlyClear" becomes "mostlyClear"; empty text returns
// early.
std::optional<Condition> conditionOfCode(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    return condition(code.left(1).toLower() + code.mid(1));
}

QString descriptionOfCode(const QString& code)
{
    const auto found = conditionOfCode(code);
    return found ? conditionDescription(*found) : QString();
}

// With no daylight flag, the day icon is used.
std::optional<QString> symbolOfCode(const QString& code, std::optional<bool> daylight)
{
    const auto found = conditionOfCode(code);
    if (!found)
        return std::nullopt;
    return conditionSymbol(*found, daylight.value_or(true));
}

} // namespace

bool isKnownTimeZone(const QString& name)
{
    // Qt opens any other name as a path under the zone folder ("../../tmp/x"; a FIFO there
    // blocks) or reads it as a POSIX rule ("JST-9"), and takes offsets ("UTC+05:00"). So: names
    // of plain segments only, and of those the system's list, or a regular file inside the zone
    // folder (Qt's list is zone.tab's, which leaves out links the database holds, such as
    // "Etc/GMT+5" or "Asia/Rangoon").
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_+\\-]*(/[A-Za-z0-9_+\\-]+)*$"));
    // The pattern admits no dots and no leading '/', so "../x" or "/etc" is refused before any
    // file lookup.
    if (name.size() > 64 || !pattern.match(name).hasMatch())
        return false;
    // Sorted once so that binary_search below can search it.
    static const QList<QByteArray> listed = [] {
        QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }();
    if (std::binary_search(listed.begin(), listed.end(), name.toUtf8()))
        return true;
    // Canonical paths resolve links, and the startsWith check keeps a resolved name inside the
    // zone folder.
    static const QString folder =
        QFileInfo(QStringLiteral("/usr/share/zoneinfo")).canonicalFilePath() + u'/';
    const QFileInfo file(folder + name);
    return file.isFile() && file.canonicalFilePath().startsWith(folder) &&
           QTimeZone(name.toUtf8()).isValid();
}

std::expected<QUrl, Error> address(const QString& host, const Location& location)
{
    static const QRegularExpression countryPattern(QStringLiteral("^[A-Z]{2,3}$"));
    const QString& country = location.countryCode;
    const QString& zone = location.timezone;
    // An empty country or zone is allowed; the country is then left out of the query, and timezone
    // is sent with no value.
    if (!country.isEmpty() && !countryPattern.match(country).hasMatch())
        return std::unexpected(Error{QStringLiteral("The place's country code is not valid")});
    if (!zone.isEmpty() && !isKnownTimeZone(zone))
        return std::unexpected(Error{QStringLiteral("The place's time zone is not known")});
    const Coordinates& at = location.coordinates;
    if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude))
        return std::unexpected(Error{QStringLiteral("The place's coordinates are not valid")});

    QByteArray text = "https://" + host.toUtf8() + "/api/v1/weather/en-US/" +
                      doubleDescription(at.latitude).toLatin1() + '/' +
                      doubleDescription(at.longitude).toLatin1() + '?';
    if (!country.isEmpty())
        text += "country=" + encoded(country) + '&';
    text += "dataSets=currentWeather,forecastDaily,forecastHourly&timezone=" + encoded(zone);
    // StrictMode makes fromEncoded refuse text with characters invalid in a URL, such as a space
    // in the host.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::unexpected(Error{QStringLiteral("Cannot form the weather address")});
    return url;
}

std::expected<QString, Error> makeToken(const WeatherServiceAccount& account, const QDateTime& now)
{
    if (auto valid = account.validate(); !valid)
        return std::unexpected(valid.error());
    const auto key = account.readKey();
    if (!key)
        return std::unexpected(key.error());
    // For example, now at 1000 s since the epoch gives iat 1000 and exp 1060.
    const qint64 issued = now.toSecsSinceEpoch();
    const QByteArray header =
        R"({"alg":"ES256","typ":"JWT","kid":)" + jsonText(account.keyId) + '}';
    const QByteArray claims = R"({"iss":)" + jsonText(account.teamId) + R"(,"iat":)" +
                              QByteArray::number(issued) + R"(,"exp":)" +
                              QByteArray::number(issued + kTokenLifetime) + R"(,"sub":)" +
                              jsonText(account.serviceId) + '}';
    return WebTokenSigner::sign(header, claims, *key);
}

std::expected<WeatherSet, Error> decodeReply(int status, const QByteArray& body)
{
    // Only statuses from 200 to 399 reach decoding; for example 401 gives kBadServerResponse.
    if (status < 200 || status > 399)
        return std::unexpected(Error{QString(kBadServerResponse)});
    return WeatherSet::decode(body);
}

ForecastResult makeForecast(const Location& location, const WeatherSet& weatherSet)
{
    // All three data sets are needed; a missing one fails the whole forecast.
    if (!weatherSet.forecastDaily || !weatherSet.forecastHourly || !weatherSet.currentWeather)
        return std::unexpected(Error{QString(kIncorrectFormat)});

    Forecast forecast;
    // Keeps the first kMaximumHours entries in reply order.
    for (const HourWeatherConditions& hour : weatherSet.forecastHourly->hours) {
        if (forecast.hours.size() == kMaximumHours)
            break;
        forecast.hours.append({hour.forecastStart, hour.temperature,
                               symbolOfCode(hour.conditionCode, hour.daylight)});
    }
    for (const DayWeatherConditions& day : weatherSet.forecastDaily->days) {
        if (forecast.days.size() == kMaximumDays)
            break;
        // Day rows always use the daylight icon.
        forecast.days.append({day.forecastStart, descriptionOfCode(day.conditionCode),
                              day.temperatureMax, day.temperatureMin,
                              symbolOfCode(day.conditionCode, true)});
    }
    const CurrentWeather& current = *weatherSet.currentWeather;
    forecast.locationName = location.shortName;
    forecast.condition = descriptionOfCode(current.conditionCode);
    forecast.temperature = current.temperature;
    // Today's high and low come from the first day; with no days they stay at the Forecast
    // defaults.
    if (!forecast.days.isEmpty()) {
        forecast.temperatureMax = forecast.days.first().temperatureMax;
        forecast.temperatureMin = forecast.days.first().temperatureMin;
    }
    forecast.icon = symbolOfCode(current.conditionCode, current.daylight);
    return forecast;
}

QFuture<ForecastResult> forecast(const Location& location)
{
    return forecast(location, WeatherServiceAccount::current());
}

QFuture<ForecastResult> forecast(const Location& location, const WeatherServiceAccount& account)
{
    // Shared because finish is copied into callbacks that run after this function has returned.
    auto promise = std::make_shared<QPromise<ForecastResult>>();
    promise->start();
    QFuture<ForecastResult> future = promise->future();
    const auto finish = [promise](ForecastResult result) {
        promise->addResult(std::move(result));
        promise->finish();
    };

    // Account errors are reported ahead of any address error.
    auto url = account.validate().has_value()
                   ? address(account.host, location)
                   : std::expected<QUrl, Error>(std::unexpected(account.validate().error()));
    // On this path the future is already finished when it is returned.
    if (!url) {
        finish(std::unexpected(url.error()));
        return future;
    }
    NetworkSession& session = NetworkSession::shared();
    session.waitForInternet(
        &session, [&session, request = QNetworkRequest(*url), account, location, finish]() mutable {
            // Made after the wait: a token made before it could have expired by now.
            const auto token = makeToken(account, Clock::shared().now());
            if (!token) {
                finish(std::unexpected(token.error()));
                return;
            }
            // The token is carried as a bearer credential in the Authorization header.
            request.setRawHeader("Authorization", "Bearer " + token->toLatin1());
            session.send(request, "GET", {}, kMaximumReplyBytes, &session,
                         [location, finish](const NetworkReply& reply) {
                             // A transport error wins over whatever status came with the reply.
                             if (reply.error) {
                                 finish(std::unexpected(*reply.error));
                                 return;
                             }
                             const auto set = decodeReply(reply.status, reply.body);
                             finish(set ? makeForecast(location, *set)
                                        : ForecastResult(std::unexpected(set.error())));
                         });
        });
    return future;
}

} // namespace Brannox::WeatherKitAPI
