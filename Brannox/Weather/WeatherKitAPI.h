#pragma once

#include "Brannox/Foundation/Error.h"
#include "Brannox/Weather/Forecast.h"
#include "Brannox/Weather/WeatherServiceAccount.h"
#include "Brannox/Weather/WeatherSet.h"

#include <QDateTime>
#include <QFuture>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <expected>

namespace Brannox {

struct Location;

/// The weather service's request: one signed HTTPS GET per place, decoded into a Forecast.
/// Errors are passed on as they come (the key, the transport, the status, the decoder).
namespace WeatherKitAPI {

using ForecastResult = std::expected<Forecast, Error>;

/// The text when the reply lacks the daily, hourly or current part.
inline constexpr auto kIncorrectFormat = QLatin1StringView("Data is incorrect format");
/// The text for a status outside 200 to 399, or a reply that is not HTTP.
inline constexpr auto kBadServerResponse = QLatin1StringView("Bad server response");
/// A reply of ten days of hours is a few hundred kilobytes; more is not the service.
inline constexpr qint64 kMaximumReplyBytes = 4 * 1024 * 1024;
/// What a forecast keeps of a reply: ten days of hours and two weeks of days, more than any
/// view shows, so a reply of endless hours costs nothing stored.
inline constexpr qsizetype kMaximumHours = 240;
inline constexpr qsizetype kMaximumDays = 14;

/// "https://HOST/api/v1/weather/en-US/LAT/LON?[country=CC&]dataSets=...&timezone=TZ". The
/// country code must be empty or 2-3 capital letters, the time zone empty or a zone the
/// time-zone database knows; values are percent-encoded but for unreserved characters, "/"
/// and ",", so valid ones keep their exact text.
std::expected<QUrl, Error> address(const QString& host, const Location& location);

/// A time-zone name the system's zone database holds ("Europe/Rome", "Etc/GMT+5").
bool isKnownTimeZone(const QString& name);

/// The signed token for `now`: header {"alg":"ES256","typ":"JWT","kid":...}, claims iss, iat,
/// exp (= iat + 60), sub, in that order, dates in whole seconds since 1970.
std::expected<QString, Error> makeToken(const WeatherServiceAccount& account, const QDateTime& now);

/// Status and body checks and decoding of one reply.
std::expected<WeatherSet, Error> decodeReply(int status, const QByteArray& body);

/// The Forecast of a decoded reply; kIncorrectFormat when a part is missing.
ForecastResult makeForecast(const Location& location, const WeatherSet& weatherSet);

/// The whole request for the account in the settings: address, wait for the network, then
/// the token (made after the wait, so it is fresh when it leaves), send, check, decode,
/// build. Runs on the main thread through `NetworkSession::shared()`.
QFuture<ForecastResult> forecast(const Location& location);
QFuture<ForecastResult> forecast(const Location& location, const WeatherServiceAccount& account);

} // namespace WeatherKitAPI

} // namespace Brannox
