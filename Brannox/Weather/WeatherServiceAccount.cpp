/*
 * Builds the weather account from five settings, each trimmed, with the service identifier falling
 * back to its default when unset. validate checks the values in a fixed order and reports only the
 * first problem. readKey opens the key file by its path and refuses anything that is not a small
 * regular file private to its owner.
 */
#include "Brannox/Weather/WeatherServiceAccount.h"

#include "Brannox/Foundation/UserDefault.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brannox {

namespace {

QString setting(UserDefaults& settings, QLatin1StringView key, const QString& defaultValue = {})
{
    // Surrounding spaces are trimmed, so a value of only spaces counts as empty in validate.
    return UserDefault<QString>(QString(key), defaultValue, settings).value().trimmed();
}

bool isIdentifier(const QString& text)
{
    // Exactly ten characters, each an upper-case letter or a digit; lower case fails.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{10}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

WeatherServiceAccount WeatherServiceAccount::fromSettings(UserDefaults& settings)
{
    return {setting(settings, kHostKey), setting(settings, kTeamIdKey),
            setting(settings, kKeyIdKey), setting(settings, kServiceIdKey, kDefaultServiceId),
            setting(settings, kKeyFileKey)};
}

WeatherServiceAccount WeatherServiceAccount::current()
{
    return fromSettings(UserDefaults::standard());
}

std::expected<void, Error> WeatherServiceAccount::validate() const
{
    // The host is checked by parsing it as an HTTPS address: "host:8443" passes, while a path
    // ("host/x") or user info ("me@host") fails.
    const QUrl address(QStringLiteral("https://") + host);
    if (host.isEmpty() || !address.isValid() || address.host().isEmpty() ||
        !address.path().isEmpty() || !address.userInfo().isEmpty()) {
        return std::unexpected(Error{QStringLiteral("No weather service host is set")});
    }
    if (!isIdentifier(teamId) || !isIdentifier(keyId))
        return std::unexpected(
            Error{QStringLiteral("The weather service's team and key identifiers are not set")});
    if (serviceId.isEmpty())
        return std::unexpected(Error{QStringLiteral("No weather service identifier is set")});
    if (keyFile.isEmpty() || !QDir::isAbsolutePath(keyFile))
        return std::unexpected(Error{QStringLiteral("No weather service key file is set")});
    return {};
}

std::expected<QByteArray, Error> WeatherServiceAccount::readKey() const
{
    constexpr qint64 kMaxKeySize = 16 * 1024;
    // Opened once and checked through the descriptor, so the file checked is the file read.
    const int descriptor = ::open(QFile::encodeName(keyFile).constData(),
                                  O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return std::unexpected(Error{QStringLiteral("Cannot read the weather service key file")});
    QFile file;
    // From here QFile owns the descriptor and closes it, including on the early returns below;
    // only when this open fails is the descriptor closed by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::unexpected(Error{QStringLiteral("Cannot read the weather service key file")});
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxKeySize) {
        return std::unexpected(
            Error{QStringLiteral("The weather service key file is not a key file")});
    }
    // Any group or other permission bit fails, so 0640 or 0604 is refused while 0600 or 0400 is
    // accepted.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return std::unexpected(Error{QStringLiteral(
            "The weather service key file may be read by others; make it mode 0600")});
    return file.read(kMaxKeySize + 1);
}

} // namespace Brannox
