#pragma once

#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/MediaSource.h"
#include "Brannox/Media/VideoItem.h"

#include <QFuture>
#include <QSet>
#include <QUrl>

namespace Brannox {

/// A source of videos for the video widget. Fetching never fails loudly: no video is the
/// answer to every failure. A fetch never gives an item whose player address is `avoiding`
/// (the items of a round that could not play): none when every item is.
class VideoSource : public virtual MediaSource
{
public:
    virtual QFuture<std::optional<VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                         MediaOrientation orientation,
                                                         const QSet<QUrl>& avoiding = {}) const = 0;
};

using VideoSourcePointer = std::shared_ptr<const VideoSource>;

} // namespace Brannox
