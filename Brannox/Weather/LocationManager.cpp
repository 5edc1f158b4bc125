#include "Brannox/Weather/LocationManager.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherKitAPI.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <memory>

namespace Brannox {

namespace {

template<typename T>
std::pair<QFuture<T>, std::function<void(T)>> makePromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return {promise->future(), [promise](T value) {
                promise->addResult(std::move(value));
                promise->finish();
            }};
}

Error incorrectFormat()
{
    return Error{QString(LocationManager::kIncorrectFormat)};
}

} // namespace

LocationManager& LocationManager::shared()
{
    // Made over the standard store of the moment: one installed later (a test's) gets a manager
    // of its own, never one left over a store that is gone. An earlier one stays until the
    // application ends, as its lookups may still be answering.
    static LocationManager* instance = nullptr;
    static UserDefaults* madeFor = nullptr;
    UserDefaults& store = UserDefaults::standard();
    if (!instance || madeFor != &store) {
        instance = new LocationManager(store, QCoreApplication::instance());
        madeFor = &store;
    }
    return *instance;
}

LocationManager::LocationManager(UserDefaults& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_storedLocation(QString(kStoredLocationKey), std::nullopt, settings)
{}

QFuture<std::optional<Location>> LocationManager::currentLocation()
{
    const QDateTime now = Clock::shared().now();
    // A failed lookup is not shared for hours: the callers that waited for it are answered,
    // this one looks again.
    const bool failed =
        m_cachedLocation && m_cachedLocation->value.result() && !*m_cachedLocation->value.result();
    if (!m_cachedLocation || m_cachedLocation->deadline <= now || failed) {
        m_cachedLocation = CacheEntry<SharedTask<LocationResult>>{now.addSecs(kLookupLifetime),
                                                                  SharedTask(lookup(), this)};
        // Only the caller that started the lookup stores its place.
        m_cachedLocation->value.future().then(this, [this](const LocationResult& result) {
            if (result)
                m_storedLocation.setValue(*result);
        });
    }
    return m_cachedLocation->value.future().then(this, [this](const LocationResult& result) {
        return result ? std::optional<Location>(*result) : m_storedLocation.value();
    });
}

std::expected<QUrl, Error> LocationManager::serviceAddress(QLatin1StringView key,
                                                           QLatin1StringView fallback) const
{
    const QUrl url(UserDefault<QString>(QString(key), QString(fallback), m_settings).value(),
                   QUrl::StrictMode);
    // Plain HTTP could be forged on the way and tells everyone on it where the user is.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return std::unexpected(Error{QStringLiteral("The location service address is not HTTPS")});
    return url;
}

QFuture<LocationManager::LocationResult> LocationManager::lookup()
{
    auto [future, finish] = makePromise<LocationResult>();
    publicIPAddress().then(this, [this, finish](const std::expected<QString, Error>& ip) {
        if (!ip) {
            finish(std::unexpected(ip.error()));
            return;
        }
        ipGeolocation(*ip).then(this, finish);
    });
    return future;
}

QFuture<std::expected<QString, Error>> LocationManager::publicIPAddress()
{
    auto [future, finish] = makePromise<std::expected<QString, Error>>();
    const auto url = serviceAddress(kAddressServiceKey, kDefaultAddressService);
    if (!url) {
        finish(std::unexpected(url.error()));
        return future;
    }
    NetworkSession& session = NetworkSession::shared();
    session.waitForInternet(this, [this, &session, url = *url, finish] {
        session.send(QNetworkRequest(url), "GET", {}, this, [finish](const NetworkReply& reply) {
            if (reply.error)
                finish(std::unexpected(*reply.error));
            else
                finish(addressFromReply(reply.body));
        });
    });
    return future;
}

QFuture<LocationManager::LocationResult> LocationManager::ipGeolocation(const QString& ip)
{
    auto [future, finish] = makePromise<LocationResult>();
    const auto url = serviceAddress(kGeolocationServiceKey, kDefaultGeolocationService);
    if (!url) {
        finish(std::unexpected(url.error()));
        return future;
    }
    const QByteArray body = QJsonDocument(QJsonArray{ip}).toJson(QJsonDocument::Compact);
    NetworkSession& session = NetworkSession::shared();
    session.waitForInternet(this, [this, &session, url = *url, body, finish] {
        QNetworkRequest request(url);
        // Qt sends a form type otherwise.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        session.send(request, "POST", body, this, [finish](const NetworkReply& reply) {
            if (reply.error)
                finish(std::unexpected(*reply.error));
            else
                finish(locationFromReply(reply.body));
        });
    });
    return future;
}

std::expected<QString, Error> LocationManager::addressFromReply(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue ip = document.object().value(QLatin1StringView("ip"));
    if (!document.isObject() || !ip.isString())
        return std::unexpected(incorrectFormat());
    return ip.toString();
}

LocationManager::LocationResult LocationManager::locationFromReply(const QByteArray& body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::unexpected(Error{QStringLiteral("The location reply is not a JSON list")});
    const QJsonArray records = document.array();
    for (const QJsonValue& record : records) {
        for (const char* member : {"city", "country", "countryCode", "timezone", "regionName"}) {
            if (!record[QLatin1StringView(member)].isString())
                return std::unexpected(
                    Error{QStringLiteral("The location reply lacks the text \"%1\"").arg(member)});
        }
        for (const char* member : {"lat", "lon"}) {
            if (!record[QLatin1StringView(member)].isDouble())
                return std::unexpected(Error{
                    QStringLiteral("The location reply lacks the number \"%1\"").arg(member)});
        }
    }
    if (records.isEmpty())
        return std::unexpected(incorrectFormat());

    const QJsonObject first = records.first().toObject();
    const auto text = [&](const char* member) {
        return first.value(QLatin1StringView(member)).toString();
    };
    const double latitude = first.value(QLatin1StringView("lat")).toDouble();
    const double longitude = first.value(QLatin1StringView("lon")).toDouble();
    static const QRegularExpression countryPattern(QStringLiteral("^[A-Z]{2,3}$"));
    // Whatever answered is not trusted further than its form: a place on the globe, a
    // country code and a zone the time-zone database knows.
    if (std::abs(latitude) > 90 || std::abs(longitude) > 180 ||
        !countryPattern.match(text("countryCode")).hasMatch() ||
        !WeatherKitAPI::isKnownTimeZone(text("timezone"))) {
        return std::unexpected(incorrectFormat());
    }
    return Location{text("city"),
                    text("city") + QStringLiteral(", ") + text("regionName") + u' ' +
                        text("country"),
                    text("countryCode"),
                    {latitude, longitude},
                    text("timezone")};
}

} // namespace Brannox
