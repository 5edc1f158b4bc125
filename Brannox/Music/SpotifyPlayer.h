#pragma once

#include "Brannox/Music/MprisMusicPlayer.h"

namespace Brannox {

/// The widget's second player, at the bus name that program takes. It counts as installed
/// while its desktop entry exists. Positions keep their fraction; repeat is on or off (a press
/// goes none, all, none); a track without a cover keeps the shown one.
class SpotifyPlayer : public MprisMusicPlayer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView spotifyBusName{"org.mpris.MediaPlayer2.spotify"};
    static constexpr QLatin1StringView desktopEntry{"spotify.desktop"};

    explicit SpotifyPlayer(QDBusConnection bus, QObject* parent = nullptr);

    /// The name or one of its instances ("...spotify.instance42").
    static bool isSpotifyName(const QString& name);

    /// "Spotify", or "Spotify (Not installed)"; asked afresh each time.
    QString name() const override;
    bool isInstalled() const override;
    QString installURL() const override;

protected:
    bool wholeSecondsOnly() const override { return false; }
    PlayerRepeatMode repeatModeFrom(const QString& loopStatus) const override;
    QString loopStatusFor(PlayerRepeatMode mode) const override;
    std::optional<ArtworkSource> artworkFor(const std::optional<QUrl>& url) const override;
    PlayerRepeatMode nextRepeatMode(PlayerRepeatMode after) const override;
    QString desktopEntryId() const override { return desktopEntry; }
};

} // namespace Brannox
