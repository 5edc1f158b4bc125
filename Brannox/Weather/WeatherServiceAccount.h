#pragma once

#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace Brannox {

class UserDefaults;

/// Who the weather requests are made as: the service's host and the account's identifiers,
/// all read from the settings store, and the signing key, read from a file that only its owner
/// may read. Nothing of it is built in; the key is never logged.
struct WeatherServiceAccount
{
    /// Settings keys.
    static constexpr auto kHostKey = QLatin1StringView("weatherServiceHost");
    static constexpr auto kTeamIdKey = QLatin1StringView("weatherServiceTeamID");
    static constexpr auto kKeyIdKey = QLatin1StringView("weatherServiceKeyID");
    static constexpr auto kServiceIdKey = QLatin1StringView("weatherServiceID");
    static constexpr auto kKeyFileKey = QLatin1StringView("weatherServiceKeyFile");
    static constexpr auto kDefaultServiceId = QLatin1StringView("org.tirvelle.weather");

    /// Host name, optionally with ":port".
    QString host;
    /// 10 upper-case letters or digits each.
    QString teamId;
    QString keyId;
    QString serviceId = kDefaultServiceId;
    /// Absolute path of the PKCS#8 PEM key file (mode 0600 or stricter).
    QString keyFile;

    static WeatherServiceAccount fromSettings(UserDefaults& settings);
    /// The account as the settings store holds it.
    static WeatherServiceAccount current();

    /// None when every value is usable; else what is missing or wrong (no secret in it).
    std::expected<void, Error> validate() const;
    /// The key file's bytes; an error when it is missing, not a regular file, readable by
    /// others than its owner, or too large for a key.
    std::expected<QByteArray, Error> readKey() const;
};

} // namespace Brannox
