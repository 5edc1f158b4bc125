/*
 * Specializes the MPRIS player for the widget's first provider. It takes a bus name from a user
 * setting only when that name is well formed. When searching the bus it skips the second
 * provider's names. It also maps MPRIS loop statuses to repeat modes and back.
 */
#include "Brannox/Music/AppleMusicPlayer.h"

#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Music/ArtworkLoader.h"
#include "Brannox/Music/SpotifyPlayer.h"

#include <QRegularExpression>

namespace Brannox {

AppleMusicPlayer::AppleMusicPlayer(QDBusConnection bus, QString busName, QObject* parent)
    : MprisMusicPlayer(std::move(bus), std::move(busName), parent)
{}

QString AppleMusicPlayer::configuredBusName()
{
    // A missing setting reads as an empty string, which fails the prefix test and so gives no
    // configured name.
    const QString name = UserDefault<QString>(QString(busNameKey), QString()).value();
    // A well-known bus name: dot-separated elements of letters, digits, '_' and '-'.
    static const QRegularExpression valid(
        QStringLiteral(R"(^[A-Za-z_-][A-Za-z0-9_-]*(\.[A-Za-z_-][A-Za-z0-9_-]*)+$)"));
    // The 255 limit is the bus's maximum name length. The pattern also needs at least two
    // dot-separated elements, none starting with a digit, so an element like "2mpv" fails.
    if (!name.startsWith(busNamePrefix) || name.size() > 255 || !valid.match(name).hasMatch())
        return {};
    return name;
}

QString AppleMusicPlayer::name() const
{
    return QStringLiteral("Apple Music");
}

bool AppleMusicPlayer::acceptsFoundName(const QString& name) const
{
    return MprisMusicPlayer::acceptsFoundName(name) && !SpotifyPlayer::isSpotifyName(name);
}

PlayerRepeatMode AppleMusicPlayer::repeatModeFrom(const QString& loopStatus) const
{
    if (loopStatus == QLatin1String("Track"))
        return PlayerRepeatMode::one;
    if (loopStatus == QLatin1String("Playlist"))
        return PlayerRepeatMode::all;
    return PlayerRepeatMode::none;
}

QString AppleMusicPlayer::loopStatusFor(PlayerRepeatMode mode) const
{
    switch (mode) {
    case PlayerRepeatMode::one:
        return QStringLiteral("Track");
    case PlayerRepeatMode::all:
        return QStringLiteral("Playlist");
    case PlayerRepeatMode::none:
        break;
    }
    return QStringLiteral("None");
}

std::optional<ArtworkSource> AppleMusicPlayer::artworkFor(const std::optional<QUrl>& url) const
{
    // A refused address, e.g. ftp or a file URL with a host, also gets the empty picture, the same
    // as a missing one.
    if (url && ArtworkLoader::isAllowed(*url))
        return ArtworkSource(*url);
    // No cover: none shows, rather than the previous track's.
    return ArtworkSource(QByteArray());
}

PlayerRepeatMode AppleMusicPlayer::nextRepeatMode(PlayerRepeatMode after) const
{
    // Cycles none, one, all, then back to none.
    switch (after) {
    case PlayerRepeatMode::none:
        return PlayerRepeatMode::one;
    case PlayerRepeatMode::one:
        return PlayerRepeatMode::all;
    case PlayerRepeatMode::all:
        break;
    }
    return PlayerRepeatMode::none;
}

} // namespace Brannox
