#pragma once

#include "Brannox/Foundation/BackgroundSource.h"
#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/MediaSource.h"
#include "Brannox/Media/PhotoItem.h"

#include <QFuture>

#include <expected>

namespace Brannox {

/// A picture, none when the source has nothing to show, or the reason fetching failed.
using PhotoFetch = std::expected<std::optional<PhotoItem>, QString>;

/// A source of pictures: the photo background of any widget and the photos widget.
class PhotoSource : public virtual MediaSource, public BackgroundSource
{
public:
    /// `random` asks for an item chosen at random, otherwise the next in turn. `size` (device
    /// pixels) is what the picture is shown at: a source that decodes reads no more than what
    /// covers it; invalid for the whole picture.
    virtual QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                           QSize size = {}) const = 0;

    // One identity, kind and set of keys, whether seen as a media source or as a background.
    QUuid id() const final { return MediaSource::id(); }
    std::optional<MediaSourceKind> kind() const override = 0;
    Components components() const final { return MediaSource::components(); }
    /// A random picture of any orientation; null for none or a failure.
    QFuture<QImage> fetchBackground() const final;
};

using PhotoSourcePointer = std::shared_ptr<const PhotoSource>;

} // namespace Brannox
