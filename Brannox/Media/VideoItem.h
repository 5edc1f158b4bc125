#pragma once

#include "Brannox/Media/MediaAsset.h"

#include <QUrl>

#include <variant>

namespace Brannox {

/// One playable video or live photo as a source delivers it. The player plays `playerUrl`.
class VideoItem
{
public:
    enum class Kind
    {
        file,
        video,
        livePhoto,
    };

    /// A file (also a downloaded address or embedded data written to a file).
    static VideoItem file(const QUrl& playerUrl, const QUrl& url);
    /// A video of the photo library.
    static VideoItem video(const QUrl& playerUrl, const MediaAsset& asset);
    static VideoItem livePhoto(const LivePhoto& livePhoto, const MediaAsset& asset);

    Kind kind() const { return m_kind; }
    /// What the player plays: the file, the library video, or the live photo's movie.
    QUrl playerUrl() const;
    std::optional<LivePhoto> livePhoto() const;
    /// What sharing hands on: the file's address, or the library asset.
    std::variant<QUrl, MediaAsset> shareItem() const { return m_origin; }

    friend bool operator==(const VideoItem&, const VideoItem&) = default;

private:
    VideoItem(Kind kind, std::variant<QUrl, LivePhoto> playable,
              std::variant<QUrl, MediaAsset> origin);

    Kind m_kind;
    std::variant<QUrl, LivePhoto> m_playable;
    std::variant<QUrl, MediaAsset> m_origin;
};

} // namespace Brannox
