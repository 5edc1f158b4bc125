/*
 * Derives the background from a random fetch of any orientation, giving a null image when nothing
 * comes or fetching failed.
 */
#include "Brannox/Media/PhotoSource.h"

namespace Brannox {

QFuture<QImage> PhotoSource::fetchBackground() const
{
    return fetchImage(true, MediaOrientation::any).then([](QFuture<PhotoFetch> future) {
        if (future.resultCount() == 0)
            return QImage();
        const PhotoFetch fetched = future.result();
        return fetched && *fetched ? (*fetched)->image() : QImage();
    });
}

} // namespace Brannox
