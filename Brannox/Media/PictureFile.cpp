#include "Brannox/Media/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QThreadPool>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brannox {

namespace {

bool acceptable(const struct stat& status, qint64 limit)
{
    return S_ISREG(status.st_mode) && status.st_size <= limit;
}

// Decoders that can (JPEG) scale while decoding; the others decode and scale once. `bound`
// gives the size to read at from the size shown (the stored one turned by the orientation
// tag when `autoTransform`), or an invalid size for the whole picture.
QImage decoded(QImageReader& reader, bool autoTransform, const std::function<QSize(QSize)>& bound)
{
    reader.setAllocationLimit(PictureFile::allocationLimitMiB);
    reader.setAutoTransform(autoTransform);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The scaled size is the decoder's, before the turn.
        const bool turned = autoTransform && reader.transformation().testFlag(
                                                 QImageIOHandler::TransformationRotate90);
        const QSize shown = turned ? stored.transposed() : stored;
        const QSize target = bound(shown);
        if (target.isValid() &&
            (target.width() < shown.width() || target.height() < shown.height()))
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    return reader.read();
}

QSize fitting(QSize shown, int side)
{
    if (side <= 0)
        return {};
    return shown.scaled(side, side, Qt::KeepAspectRatio);
}

QSize covering(QSize shown, QSize size)
{
    if (!size.isValid() || size.isEmpty())
        return {};
    // Never a side of 0 pixels: a very long picture keeps one.
    return shown.scaled(size, Qt::KeepAspectRatioByExpanding).expandedTo(QSize(1, 1));
}

QImage readBytes(QByteArray bytes, bool autoTransform, const std::function<QSize(QSize)>& bound)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decoded(reader, autoTransform, bound);
}

} // namespace

std::unique_ptr<QFile> PictureFile::open(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    // Looked at before opening: opening a device can act on it.
    if (::stat(name.constData(), &status) != 0 || !acceptable(status, limit))
        return nullptr;
    // Non-blocking, in case a FIFO took the file's place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    if (::fstat(fd, &status) != 0 || !acceptable(status, limit)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> PictureFile::read(const QString& path)
{
    const auto file = open(path);
    if (!file)
        return std::nullopt;
    // The file may have grown since it was looked at.
    QByteArray bytes = file->read(maxBytes + 1);
    if (bytes.size() > maxBytes || file->error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QImage PictureFile::readImage(const QString& path, int side, bool autoTransform)
{
    std::optional<QByteArray> bytes = read(path);
    if (!bytes)
        return {};
    return readBytes(std::move(*bytes), autoTransform,
                     [side](QSize shown) { return fitting(shown, side); });
}

QImage PictureFile::readCovering(const QString& path, QSize size, bool autoTransform)
{
    std::optional<QByteArray> bytes = read(path);
    if (!bytes)
        return {};
    return decodeCovering(std::move(*bytes), size, autoTransform);
}

QImage PictureFile::decodeCovering(QByteArray bytes, QSize size, bool autoTransform)
{
    return readBytes(std::move(bytes), autoTransform,
                     [size](QSize shown) { return covering(shown, size); });
}

QSize PictureFile::pixelSize(const QString& path)
{
    const auto file = open(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A picture turned by its orientation tag shows its sides the other way round.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

const QSet<QString>& PictureFile::decodableSuffixes()
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> found;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            found.insert(QString::fromLatin1(format).toLower());
        return found;
    }();
    return suffixes;
}

QThreadPool& PictureFile::readPool()
{
    // Never destroyed, so never waited for at exit.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}

} // namespace Brannox
