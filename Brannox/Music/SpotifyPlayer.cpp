/*
 * Fits the MPRIS player base to one program: its bus name, an install check through its desktop
 * entry, and a repeat setting that is only on or off when mapped to and from MPRIS loop status.
 * Artwork is passed on only for addresses that ArtworkLoader allows.
 */
#include "Brannox/Music/SpotifyPlayer.h"

#include "Brannox/Music/ArtworkLoader.h"

namespace Brannox {

SpotifyPlayer::SpotifyPlayer(QDBusConnection bus, QObject* parent)
    : MprisMusicPlayer(std::move(bus), QString(spotifyBusName), parent)
{}

bool SpotifyPlayer::isSpotifyName(const QString& name)
{
    // The dot is part of the prefix test, so "org.mpris.MediaPlayer2.spotifyd" does not match
    // while "…spotify.instance42" does.
    return name == spotifyBusName || name.startsWith(QString(spotifyBusName) + QLatin1Char('.'));
}

QString SpotifyPlayer::name() const
{
    // Each call looks for the desktop entry again.
    return isInstalled() ? QStringLiteral("Spotify") : QStringLiteral("Spotify (Not installed)");
}

bool SpotifyPlayer::isInstalled() const
{
    return !findDesktopEntry(desktopEntry).isEmpty();
}

QString SpotifyPlayer::installURL() const
{
    return QStringLiteral("https://www.spotify.com/us/download/linux/");
}

PlayerRepeatMode SpotifyPlayer::repeatModeFrom(const QString& loopStatus) const
{
    // Repeat is on or off here.
    return loopStatus == QLatin1String("Track") || loopStatus == QLatin1String("Playlist")
               ? PlayerRepeatMode::all
               : PlayerRepeatMode::none;
}

QString SpotifyPlayer::loopStatusFor(PlayerRepeatMode mode) const
{
    // Every mode other than none is written as Playlist.
    return mode == PlayerRepeatMode::none ? QStringLiteral("None") : QStringLiteral("Playlist");
}

std::optional<ArtworkSource> SpotifyPlayer::artworkFor(const std::optional<QUrl>& url) const
{
    // A missing or disallowed address gives no artwork, which leaves the shown cover as it is.
    if (url && ArtworkLoader::isAllowed(*url))
        return ArtworkSource(*url);
    return std::nullopt;
}

PlayerRepeatMode SpotifyPlayer::nextRepeatMode(PlayerRepeatMode after) const
{
    // Presses cycle none, all, none.
    return after == PlayerRepeatMode::none ? PlayerRepeatMode::all : PlayerRepeatMode::none;
}

} // namespace Brannox
