#pragma once

#include "Brannox/Music/MprisMusicPlayer.h"

namespace Brannox {

/// The widget's first player: a configured MPRIS player, or without one the first player on the
/// bus (by name) other than the second provider's. Positions are whole seconds; repeat cycles
/// none, one, all; a track without a cover clears the shown one.
class AppleMusicPlayer : public MprisMusicPlayer
{
    Q_OBJECT

public:
    /// The setting that names the player ("org.mpris.MediaPlayer2.NAME"); empty or missing: the
    /// first other player on the bus.
    static constexpr QLatin1StringView busNameKey{"mprisPlayerName"};

    AppleMusicPlayer(QDBusConnection bus, QString busName, QObject* parent = nullptr);

    /// The bus name the setting gives, empty when it is missing or names no MPRIS player.
    static QString configuredBusName();

    QString name() const override;

protected:
    bool acceptsFoundName(const QString& name) const override;
    bool wholeSecondsOnly() const override { return true; }
    PlayerRepeatMode repeatModeFrom(const QString& loopStatus) const override;
    QString loopStatusFor(PlayerRepeatMode mode) const override;
    std::optional<ArtworkSource> artworkFor(const std::optional<QUrl>& url) const override;
    PlayerRepeatMode nextRepeatMode(PlayerRepeatMode after) const override;
};

} // namespace Brannox
