/*
 * Builds the three kinds of VideoItem through named factories over one private constructor. That
 * constructor stores the kind, what plays (an address or a live photo) and what sharing hands on
 * (an address or a library asset).
 */
#include "Brannox/Media/VideoItem.h"

namespace Brannox {

VideoItem::VideoItem(Kind kind, std::variant<QUrl, LivePhoto> playable,
                     std::variant<QUrl, MediaAsset> origin)
    : m_kind(kind)
    , m_playable(std::move(playable))
    , m_origin(std::move(origin))
{}

VideoItem VideoItem::file(const QUrl& playerUrl, const QUrl& url)
{
    return VideoItem(Kind::file, playerUrl, url);
}

VideoItem VideoItem::video(const QUrl& playerUrl, const MediaAsset& asset)
{
    return VideoItem(Kind::video, playerUrl, asset);
}

VideoItem VideoItem::livePhoto(const LivePhoto& livePhoto, const MediaAsset& asset)
{
    return VideoItem(Kind::livePhoto, livePhoto, asset);
}

QUrl VideoItem::playerUrl() const
{
    // A live photo plays its movie. Every other kind stored its player address directly, so the
    // get below always finds a QUrl.
    if (const auto* live = std::get_if<LivePhoto>(&m_playable))
        return live->movie;
    return std::get<QUrl>(m_playable);
}

std::optional<LivePhoto> VideoItem::livePhoto() const
{
    if (const auto* live = std::get_if<LivePhoto>(&m_playable))
        return *live;
    return std::nullopt;
}

} // namespace Brannox
