#pragma once

#include "Brannox/Media/MediaAsset.h"

#include <QSize>

namespace Brannox {

/// One item of the picture library: a picture (a live photo when a video of the same name lies
/// beside it) or a video.
struct LibraryAsset
{
    enum class Type
    {
        picture,
        video,
    };

    MediaAsset asset;
    Type type = Type::picture;
    /// The video of a live photo; empty for anything else.
    QUrl movie;

    bool isLivePhoto() const { return !movie.isEmpty(); }
    /// The size in pixels as shown, from the picture's header or the video's track header
    /// (MP4 and QuickTime files); invalid for a file whose size cannot be read.
    QSize pixelSize() const;
    static QSize videoPixelSize(const QString& path);

    friend bool operator==(const LibraryAsset&, const LibraryAsset&) = default;
};

/// One album of the picture library: a folder below its root.
struct LibraryAlbum
{
    /// The folder's path relative to the root.
    QString identifier;
    QString title;

    friend bool operator==(const LibraryAlbum&, const LibraryAlbum&) = default;
};

} // namespace Brannox
