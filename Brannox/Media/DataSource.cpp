/*
 * Keeps one picture or video as bytes held in the settings. fetchImage decodes the bytes on the
 * global pool, scaled to cover the requested size. fetchVideo writes them once to a temporary file
 * and then reuses that file's URL. Copies of a source share the Shared block, so they all reuse
 * the one file.
 */
#include "Brannox/Media/DataSource.h"

#include "Brannox/Media/FilesSource.h"
#include "Brannox/Media/MediaSourceKeys.h"
#include "Brannox/Media/MediaTemporaryFolder.h"
#include "Brannox/Media/PictureFile.h"

#include <QImage>
#include <QMimeDatabase>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

struct DataSource::Shared
{
    QMutex mutex;
    QUrl videoFile;
};

DataSource::DataSource(QByteArray data)
    : m_data(std::move(data))
    , m_shared(std::make_shared<Shared>())
{}

std::shared_ptr<DataSource> DataSource::fromComponents(const Components& components)
{
    // There is no source when psImage is absent or is not strict Base64.
    if (auto data = strictBase64(components.value(MediaSourceKeys::psImage)))
        return std::make_shared<DataSource>(std::move(*data));
    return nullptr;
}

Components DataSource::subcomponents() const
{
    // toBase64 adds no line breaks, so this text reads back through strictBase64.
    return {{MediaSourceKeys::psImage, QString::fromLatin1(m_data.toBase64())}};
}

QFuture<PhotoFetch> DataSource::fetchImage(bool, MediaOrientation, QSize size) const
{
    return QtConcurrent::run([data = m_data, size]() -> PhotoFetch {
        const QImage image = PictureFile::decodeCovering(data, size);
        if (image.isNull())
            return std::nullopt;
        return PhotoItem::data(image, data);
    });
}

QFuture<std::optional<VideoItem>> DataSource::fetchVideo(bool, bool, MediaOrientation,
                                                         const QSet<QUrl>&) const
{
    return QtConcurrent::run([data = m_data, shared = m_shared]() -> std::optional<VideoItem> {
        // The lock is held through the write, so two fetches running at once cannot each create a
        // file.
        QMutexLocker locker(&shared->mutex);
        if (shared->videoFile.isEmpty()) {
            const QString suffix = QMimeDatabase().mimeTypeForData(data).preferredSuffix();
            const auto file = MediaTemporaryFolder::create(suffix);
            if (!file)
                return std::nullopt;
            if (file->write(data) != data.size() || !file->flush()) {
                // A failed or short write leaves videoFile empty, so the next fetch tries again.
                MediaTemporaryFolder::discard(*file);
                return std::nullopt;
            }
            shared->videoFile = QUrl::fromLocalFile(file->fileName());
        }
        return VideoItem::file(shared->videoFile, shared->videoFile);
    });
}

} // namespace Brannox
