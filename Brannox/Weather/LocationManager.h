#pragma once

#include "Brannox/Foundation/CacheEntry.h"
#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/Error.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/SharedTask.h"

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <expected>
#include <optional>

namespace Brannox {

/// The user's place found by IP address, for clock and weather widgets that have none of
/// their own: the public address from an echo service over verified HTTPS, then where it is
/// from a batch geolocation service, which answers free accounts only over plain HTTP
/// (addresses in the settings; HTTPS there works too). One lookup is shared for 12 hours; a
/// failed one is dropped once its callers are answered. The last place found is kept under
/// "kUserDefaultsLocation" and answers whenever a lookup fails. Main thread only.
class LocationManager : public QObject
{
    Q_OBJECT

public:
    using LocationResult = std::expected<Location, Error>;

    static constexpr auto kStoredLocationKey = QLatin1StringView("kUserDefaultsLocation");
    static constexpr auto kAddressServiceKey = QLatin1StringView("ipAddressServiceURL");
    static constexpr auto kGeolocationServiceKey = QLatin1StringView("ipGeolocationServiceURL");
    static constexpr auto kDefaultAddressService =
        QLatin1StringView("https://api.ipify.org/?format=json");
    static constexpr auto kDefaultGeolocationService = QLatin1StringView("http://ip-api.com/batch");
    /// Either answer is a few hundred bytes.
    static constexpr qint64 kMaximumReplyBytes = 16 * 1024;
    /// The longest name of a place, region or country a reply may give.
    static constexpr qsizetype kMaximumNameLength = 200;
    /// The longest text of an IPv6 address.
    static constexpr qsizetype kMaximumAddressLength = 45;
    static constexpr qint64 kLookupLifetime = 43'200;
    /// The text of a reply that is not what the services promise.
    static constexpr auto kIncorrectFormat = QLatin1StringView("Server data is incorrect format");

    static LocationManager& shared();

    explicit LocationManager(UserDefaults& settings = UserDefaults::standard(),
                             QObject* parent = nullptr);

    /// The place found by the shared lookup, or the stored one when it failed (none before the
    /// first success).
    QFuture<std::optional<Location>> currentLocation();
    std::optional<Location> storedLocation() const { return m_storedLocation.value(); }

    /// GET of the echo service; its "ip" text.
    QFuture<std::expected<QString, Error>> publicIPAddress();
    /// POST of ["ip"] to the geolocation service; the first record as a Location.
    QFuture<LocationResult> ipGeolocation(const QString& ip);

    /// A geolocation reply's first record, range-checked.
    static LocationResult locationFromReply(const QByteArray& body);
    /// An echo reply's "ip".
    static std::expected<QString, Error> addressFromReply(const QByteArray& body);

private:
    std::expected<QUrl, Error> serviceAddress(QLatin1StringView key, QLatin1StringView fallback,
                                              bool plainHttpAllowed) const;
    QFuture<LocationResult> lookup();

    UserDefaults& m_settings;
    CodableUserDefault<std::optional<Location>> m_storedLocation;
    std::optional<CacheEntry<SharedTask<LocationResult>>> m_cachedLocation;
};

} // namespace Brannox
