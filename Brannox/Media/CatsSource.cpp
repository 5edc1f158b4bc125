/*
 * Serves the built-in cat pictures as a photo source. Each pick is drawn at random under a
 * process-wide lock so that it never repeats the pick before it. The picture is loaded off the
 * calling thread, together with its packaged file's bytes.
 */
#include "Brannox/Media/CatsSource.h"

#include "Brannox/Media/MediaSourceKeys.h"

#include <QFile>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

namespace {

struct LastCatPick
{
    QMutex mutex;
    std::optional<ImageResource> resource;
};

LastCatPick& lastCatPick()
{
    // A function-local static: it is built once and shared by every caller in the process.
    static LastCatPick last;
    return last;
}

} // namespace

std::shared_ptr<CatsSource> CatsSource::fromComponents(const Components&)
{
    return std::make_shared<CatsSource>();
}

Components CatsSource::subcomponents() const
{
    return {{MediaSourceKeys::psCats, true}};
}

CatsSource::Pick CatsSource::nextPick(QRandomGenerator& generator)
{
    static const QList<ImageResource> pictures = ImageResource::cats();
    LastCatPick& last = lastCatPick();
    QMutexLocker locker(&last.mutex);
    // Example: with N pictures and a previous pick, the draw is uniform over the other N−1.
    QList<ImageResource> candidates = pictures;
    if (last.resource)
        candidates.removeAll(*last.resource);
    Pick pick{last.resource,
              candidates.at(qsizetype(generator.bounded(quint32(candidates.size()))))};
    last.resource = pick.chosen;
    return pick;
}

QImage CatsSource::randomImage()
{
    return nextPick().chosen.image();
}

PhotoFetch CatsSource::nextItem()
{
    const ImageResource resource = nextPick().chosen;
    // The packaged file's own bytes travel with the picture (sharing writes them out).
    QFile file(resource.path());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QImage image = QImage::fromData(bytes);
    // A missing or undecodable file yields no bytes or a null image, and the fetch ends in an
    // error that names the picture.
    if (image.isNull())
        return std::unexpected(
            QStringLiteral("The built-in picture %1 is missing").arg(resource.name));
    return PhotoItem::builtIn(image, bytes);
}

QFuture<PhotoFetch> CatsSource::fetchImage(bool, MediaOrientation, QSize) const
{
    return QtConcurrent::run(&CatsSource::nextItem);
}

} // namespace Brannox
