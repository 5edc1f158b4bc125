#pragma once

#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/MediaSource.h"
#include "Brannox/Media/PhotoItem.h"

#include <QFuture>

#include <expected>

namespace Brannox {

/// A picture, none when the source has nothing to show, or the reason fetching failed.
using PhotoFetch = std::expected<std::optional<PhotoItem>, QString>;

/// A source of pictures: the photo background of any widget and the photos widget.
class PhotoSource : public virtual MediaSource
{
public:
    /// `random` asks for an item chosen at random, otherwise the next in turn.
    virtual QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation) const = 0;
};

using PhotoSourcePointer = std::shared_ptr<const PhotoSource>;

} // namespace Brannox
