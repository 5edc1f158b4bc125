/*
 * Picks pictures and videos from the user's library, or from one album of it, on the picture read
 * pool. A shared block holds the last index and the random generator under a mutex. Copies of a
 * source, such as those captured by running fetches, all advance that same position. Each fetch
 * lists the items, then pickAccepted draws an index that suits the orientation. It retries in
 * order past items the caller rejects, such as pictures that fail to read or videos to avoid.
 */
#include "Brannox/Media/LibraryAlbumSource.h"

#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/MediaSourceKeys.h"
#include "Brannox/Media/PictureFile.h"

#include <QDir>
#include <QMutex>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

struct LibraryAlbumSource::Shared
{
    QMutex mutex;
    // The index of the last pick, which sequential picks continue from. It starts at 0, so a fresh
    // sequential source begins at index 1.
    qint64 last = 0;
    QRandomGenerator generator;
};

namespace {

bool suits(QSize size, MediaOrientation orientation)
{
    switch (orientation) {
    case MediaOrientation::portrait:
        // Square sizes suit neither portrait nor landscape.
        return size.width() < size.height();
    case MediaOrientation::landscape:
        return size.height() < size.width();
    case MediaOrientation::any:
        return true;
    }
    return true;
}

// Library reads wait on the disk; they should not hold up the threads that draw.
QThreadPool& libraryPool()
{
    return PictureFile::readPool();
}

} // namespace

LibraryAlbumSource::LibraryAlbumSource(std::optional<QString> albumIdentifier,
                                       std::optional<quint32> seed)
    : m_albumIdentifier(std::move(albumIdentifier))
    , m_shared(std::make_shared<Shared>())
{
    // A given seed makes the random order repeatable; otherwise the seed comes from the global
    // generator.
    m_shared->generator =
        seed ? QRandomGenerator(*seed) : QRandomGenerator(QRandomGenerator::global()->generate());
}

std::shared_ptr<LibraryAlbumSource> LibraryAlbumSource::fromComponents(const Components& components)
{
    const QVariant album = components.value(MediaSourceKeys::album);
    if (const auto identifier = componentString(album))
        return std::make_shared<LibraryAlbumSource>(*identifier);
    // An album value that is present but not text gives no source. An absent one, with photoSource
    // "album", gives a source with no identifier.
    if (!album.isValid() &&
        componentString(components.value(MediaSourceKeys::photoSource)) == QLatin1String("album"))
        return std::make_shared<LibraryAlbumSource>(std::nullopt);
    return nullptr;
}

Components LibraryAlbumSource::subcomponents() const
{
    if (m_albumIdentifier)
        return {{MediaSourceKeys::album, *m_albumIdentifier}};
    return {};
}

std::optional<qsizetype> LibraryAlbumSource::pick(qsizetype count, bool random,
                                                  MediaOrientation orientation, qint64& last,
                                                  QRandomGenerator& generator,
                                                  const std::function<QSize(qsizetype)>& sizeOf)
{
    if (count <= 0)
        return std::nullopt;
    qsizetype start = 0;
    if (random) {
        // A random pick may start anywhere from 0 to count−1.
        start = qsizetype(generator.bounded(quint64(count)));
        // A draw equal to the last pick is redrawn once; the second draw may still repeat it.
        if (start == last)
            start = qsizetype(generator.bounded(quint64(count)));
    } else {
        // Example: with count 5, a last of 4 wraps to 0 and a last of 2 gives 3.
        start = last + 1 < count ? qsizetype(last + 1) : 0;
    }
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype index = (start + step) % count;
        // Each index looked at becomes the last, so a scan that skips unsuitable items still moves
        // the position past them.
        last = index;
        if (orientation == MediaOrientation::any || suits(sizeOf(index), orientation))
            return index;
    }
    return std::nullopt;
}

std::optional<qsizetype>
LibraryAlbumSource::pickFrom(qsizetype count, bool random, MediaOrientation orientation,
                             const std::function<QSize(qsizetype)>& sizeOf) const
{
    QMutexLocker locker(&m_shared->mutex);
    return pick(count, random, orientation, m_shared->last, m_shared->generator, sizeOf);
}

std::optional<qsizetype>
LibraryAlbumSource::pickAccepted(qsizetype count, bool random, MediaOrientation orientation,
                                 const std::function<QSize(qsizetype)>& sizeOf,
                                 const std::function<bool(qsizetype)>& accept) const
{
    std::optional<qsizetype> index = pickFrom(count, random, orientation, sizeOf);
    // After the first draw, retries continue in order from the last index, for at most count
    // attempts. E.g. with count 3 and every item rejected, it tries 3 times and gives none.
    for (qsizetype tried = 1; index; ++tried) {
        if (accept(*index))
            return index;
        if (tried >= count)
            break;
        index = pickFrom(count, false, orientation, sizeOf);
    }
    return std::nullopt;
}

QFuture<PhotoFetch> LibraryAlbumSource::fetchImage(bool random, MediaOrientation orientation,
                                                   QSize size) const
{
    // The copy keeps the shared position alive while the task runs.
    return QtConcurrent::run(
        &libraryPool(), [self = *this, random, orientation, size]() -> PhotoFetch {
            const QStringList paths = LibraryManager::picturePaths(self.m_albumIdentifier);
            // A picture that does not read is passed over at once, however many do not: an album
            // of them would otherwise stay blank until the next turn.
            QImage image;
            // sizeOf reads only the size, for the orientation test. accept reads the picture
            // itself and leaves the accepted one in image.
            const auto index = self.pickAccepted(
                paths.size(), random, orientation,
                [&](qsizetype i) { return PictureFile::pixelSize(paths.at(i)); },
                [&](qsizetype i) {
                    // An empty size reads the whole picture through the library; otherwise a copy
                    // is read that covers that size.
                    image = !size.isEmpty() ? PictureFile::readCovering(paths.at(i), size, true)
                                            : LibraryManager::readPicture(paths.at(i));
                    return !image.isNull();
                });
            if (!index)
                return std::nullopt;
            const QString& path = paths.at(*index);
            // The item is named by its path relative to the library root.
            return PhotoItem::asset(image, {QDir(LibraryManager::root()).relativeFilePath(path),
                                            QUrl::fromLocalFile(path)});
        });
}

QFuture<std::optional<VideoItem>> LibraryAlbumSource::fetchVideo(bool random,
                                                                 bool includingLivePhoto,
                                                                 MediaOrientation orientation,
                                                                 const QSet<QUrl>& avoiding) const
{
    return QtConcurrent::run(
        &libraryPool(),
        [self = *this, random, includingLivePhoto, orientation,
         avoiding]() -> std::optional<VideoItem> {
            // Without library authorization, no video is offered.
            if (!LibraryManager::isAuthorized())
                return std::nullopt;
            QList<LibraryAsset> assets = LibraryManager::assets(self.m_albumIdentifier);
            // Keeps videos and, when asked, live photos.
            assets.removeIf([&](const LibraryAsset& a) {
                return !(a.type == LibraryAsset::Type::video ||
                         (includingLivePhoto && a.isLivePhoto()));
            });
            const auto sizeOf = [&](qsizetype i) { return assets.at(i).pixelSize(); };
            const auto playable = [&](qsizetype i) {
                const LibraryAsset& asset = assets.at(i);
                // Avoided items are matched by the video's own URL or by the live photo's movie.
                return !avoiding.contains(asset.type == LibraryAsset::Type::video ? asset.asset.url
                                                                                  : asset.movie);
            };
            auto index = self.pickAccepted(assets.size(), random, orientation, sizeOf, playable);
            // None of the widget's shape: any video rather than none, which would leave the
            // widget without a video for good.
            if (!index && orientation != MediaOrientation::any)
                index = self.pickAccepted(assets.size(), random, MediaOrientation::any, sizeOf,
                                          playable);
            if (!index)
                return std::nullopt;
            const LibraryAsset& asset = assets.at(*index);
            if (asset.type == LibraryAsset::Type::video)
                return VideoItem::video(asset.asset.url, asset.asset);
            // Anything left after the filter that is not a video is a live photo.
            return VideoItem::livePhoto(LivePhoto{asset.asset.url, asset.movie}, asset.asset);
        });
}

} // namespace Brannox
