#include "Brannox/Media/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brannox {

namespace {

bool acceptable(const struct stat& status, qint64 limit)
{
    return S_ISREG(status.st_mode) && status.st_size <= limit;
}

QImage decoded(QImageReader& reader, int side, bool autoTransform)
{
    reader.setAllocationLimit(PictureFile::allocationLimitMiB);
    reader.setAutoTransform(autoTransform);
    if (side > 0) {
        const QSize size = reader.size();
        // Decoders that can (JPEG) scale while decoding; the others decode and scale once.
        if (size.isValid() && (size.width() > side || size.height() > side))
            reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    }
    return reader.read();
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
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decoded(reader, side, autoTransform);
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
