/*
 * Finds the user's place from the public IP address in two network steps and shares one lookup
 * among all callers. currentLocation keeps one SharedTask in a cache entry with a deadline. A new
 * lookup chains publicIPAddress into ipGeolocation through lookup, and each step builds its own
 * promise and finishes it from the network session's callback. Service addresses come from the
 * settings store, with built-in fallbacks, and a static checker turns any reply that is not in the
 * expected form into an error. A place that is found is written to the stored setting, which then
 * answers any lookup that fails.
 */
#include "Brannox/Weather/LocationManager.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherKitAPI.h"
#include "Brannox/Weather/WhileAlive.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace Brannox {

namespace {

// Returns a started future and a callback that finishes it with one value. The callback holds the
// promise by shared pointer, so the promise lives as long as any copy of the callback, however
// many lambdas it is copied into.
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
    // Remembers which store the current instance was built over; comparing addresses is how a
    // newly installed store is noticed.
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
    // A new lookup starts when none exists, when its deadline has passed, or when the finished one
    // failed. A lookup still running has no result, so it is shared rather than replaced. With
    // kLookupLifetime at 43,200 seconds, a lookup started at 08:00 serves every caller until
    // 20:00.
    if (!m_cachedLocation || m_cachedLocation->deadline <= now || failed) {
        m_cachedLocation = CacheEntry<SharedTask<LocationResult>>{now.addSecs(kLookupLifetime),
                                                                  SharedTask(lookup())};
        // Only the caller that started the lookup stores its place.
        thenWhileAlive(m_cachedLocation->value.future(), this,
                       [this](const LocationResult& result) {
                           if (result)
                               m_storedLocation.setValue(*result);
                       });
    }
    return thenWhileAlive(
        m_cachedLocation->value.future(), this, [this](const LocationResult& result) {
            // Each caller gets its own mapped future: the place that was found, or on failure
            // whatever was last stored, which is nullopt when nothing has ever been stored.
            return result ? std::optional<Location>(*result) : m_storedLocation.value();
        });
}

std::expected<QUrl, Error> LocationManager::serviceAddress(QLatin1StringView key,
                                                           QLatin1StringView fallback,
                                                           bool plainHttpAllowed) const
{
    // Reads the setting under key, else the built-in fallback, and parses it strictly. A scheme
    // other than https (or http where allowed), or an empty host, gives an error before any
    // request is made; an ftp address or a bare path both fail here.
    const QUrl url(UserDefault<QString>(QString(key), QString(fallback), m_settings).value(),
                   QUrl::StrictMode);
    // Plain HTTP could be forged on the way: only where the service offers nothing else, and
    // then its answer is held to the checks of a place (locationFromReply).
    const bool webScheme =
        url.scheme() == u"https" || (plainHttpAllowed && url.scheme() == u"http");
    if (!url.isValid() || !webScheme || url.host().isEmpty())
        return std::unexpected(
            Error{QStringLiteral("The location service address is not a web address")});
    return url;
}

QFuture<LocationManager::LocationResult> LocationManager::lookup()
{
    // Chains the two steps: an address error finishes the lookup at once; otherwise the
    // geolocation future's result is handed straight to finish.
    auto [future, finish] = makePromise<LocationResult>();
    thenWhileAlive(publicIPAddress(), this,
                   [this, finish](const std::expected<QString, Error>& ip) {
                       if (!ip) {
                           finish(std::unexpected(ip.error()));
                           return;
                       }
                       thenWhileAlive(ipGeolocation(*ip), this, finish);
                   });
    return future;
}

QFuture<std::expected<QString, Error>> LocationManager::publicIPAddress()
{
    auto [future, finish] = makePromise<std::expected<QString, Error>>();
    // Plain HTTP is not allowed here, because this answer becomes the body of the geolocation
    // request.
    const auto url = serviceAddress(kAddressServiceKey, kDefaultAddressService, false);
    // A bad service address finishes the future at once, without waiting for the network.
    if (!url) {
        finish(std::unexpected(url.error()));
        return future;
    }
    NetworkSession& session = NetworkSession::shared();
    // The request goes out only once the network is reachable, which may be much later, so the URL
    // is captured by value.
    session.waitForInternet(this, [this, &session, url = *url, finish] {
        session.send(QNetworkRequest(url), "GET", {}, kMaximumReplyBytes, this,
                     [finish](const NetworkReply& reply) {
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
    const auto url = serviceAddress(kGeolocationServiceKey, kDefaultGeolocationService, true);
    if (!url) {
        finish(std::unexpected(url.error()));
        return future;
    }
    // The body is a one-element JSON array that holds the address, the batch form the geolocation
    // service takes.
    const QByteArray body = QJsonDocument(QJsonArray{ip}).toJson(QJsonDocument::Compact);
    NetworkSession& session = NetworkSession::shared();
    session.waitForInternet(this, [this, &session, url = *url, body, finish] {
        QNetworkRequest request(url);
        // Qt sends a form type otherwise.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        session.send(request, "POST", body, kMaximumReplyBytes, this,
                     [finish](const NetworkReply& reply) {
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
    // A document that is not an object, or an "ip" that is missing or not text, gives the format
    // error.
    if (!document.isObject() || !ip.isString())
        return std::unexpected(incorrectFormat());
    // It goes on as the next request's body: an address and nothing else.
    const QString text = ip.toString();
    // The text may be at most 45 characters and must then parse as an IPv4 or IPv6 address; a host
    // name, or an address with extra words, is refused.
    if (text.size() > kMaximumAddressLength || QHostAddress(text).isNull())
        return std::unexpected(incorrectFormat());
    return text;
}

LocationManager::LocationResult LocationManager::locationFromReply(const QByteArray& body)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A parse failure, or valid JSON that is not a list, gets its own message rather than the
    // format error.
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::unexpected(Error{QStringLiteral("The location reply is not a JSON list")});
    const QJsonArray records = document.array();
    // Every record is checked, not only the first one that is used, so one malformed record fails
    // the whole reply.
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
    // An empty list passes the loop above and is caught here.
    if (records.isEmpty())
        return std::unexpected(incorrectFormat());

    const QJsonObject first = records.first().toObject();
    const auto text = [&](const char* member) {
        return first.value(QLatin1StringView(member)).toString();
    };
    const double latitude = first.value(QLatin1StringView("lat")).toDouble();
    const double longitude = first.value(QLatin1StringView("lon")).toDouble();
    // Two or three capital letters: "IT" passes; "it" and "ITAL" do not.
    static const QRegularExpression countryPattern(QStringLiteral("^[A-Z]{2,3}$"));
    // Whatever answered is not trusted further than its form: a place on the globe, a
    // country code and a zone the time-zone database knows.
    const bool namesFit = std::ranges::all_of(
        std::initializer_list<const char*>{"city", "country", "regionName"},
        [&](const char* member) { return text(member).size() <= kMaximumNameLength; });
    // A latitude of 91 or a longitude of -181 fails here, as does a name over 200 characters or a
    // zone the local zone database does not hold.
    if (!namesFit || std::abs(latitude) > 90 || std::abs(longitude) > 180 ||
        !countryPattern.match(text("countryCode")).hasMatch() ||
        !WeatherKitAPI::isKnownTimeZone(text("timezone"))) {
        return std::unexpected(incorrectFormat());
    }
    // The long name is city, comma, region, space, country: city "Milan", region "Lombardy" and
    // country "Italy" give "Milan, Lombardy Italy".
    return Location{text("city"),
                    text("city") + QStringLiteral(", ") + text("regionName") + u' ' +
                        text("country"),
                    text("countryCode"),
                    {latitude, longitude},
                    text("timezone")};
}

} // namespace Brannox
