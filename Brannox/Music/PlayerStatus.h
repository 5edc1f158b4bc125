#pragma once

#include "Brannox/Media/PlayerRepeatMode.h"
#include "Brannox/Music/PlaybackState.h"
#include "Brannox/Music/Track.h"

#include <QByteArray>
#include <QUrl>

#include <optional>
#include <variant>

namespace Brannox {

/// Where the current track's cover comes from: its bytes, or an address to load them from.
using ArtworkSource = std::variant<QByteArray, QUrl>;

/// One reading of a player: everything a poll publishes. A player that is not running reads as
/// the default (state `none`, no track).
struct PlayerStatus
{
    PlaybackState state = PlaybackState::none;
    /// Seconds into the current track.
    double position = 0;
    std::optional<Track> track;
    PlayerRepeatMode repeatMode = PlayerRepeatMode::none;
    bool shuffle = false;
    /// None leaves the shown cover as it is.
    std::optional<ArtworkSource> artwork;
};

} // namespace Brannox
