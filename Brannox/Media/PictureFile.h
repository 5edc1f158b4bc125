#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QThreadPool;

namespace Brannox {

/// Reads the picture files of folders the user chose, whatever else lies there: only regular
/// files (links followed) of at most maxBytes are opened, never in a way that waits on a FIFO
/// or a device, and decoding allocates at most allocationLimitMiB.
class PictureFile
{
public:
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;
    static constexpr int allocationLimitMiB = 256;

    /// The file opened for reading, or nothing when it is no regular file of at most `limit`
    /// bytes.
    static std::unique_ptr<QFile> open(const QString& path, qint64 limit = maxBytes);
    /// The whole file, on the same terms.
    static std::optional<QByteArray> read(const QString& path);
    /// The picture scaled to fit `side` by `side` (0: as it is), turned by its orientation tag
    /// when `autoTransform`; null when the file is refused or does not decode.
    static QImage readImage(const QString& path, int side = 0, bool autoTransform = false);
    /// The picture decoded no larger than what covers `size` (its shape kept; a smaller one
    /// as it is; an invalid size: as it is), so a large photo is never held whole: JPEG scales
    /// while decoding. Null when refused or it does not decode.
    static QImage readCovering(const QString& path, QSize size, bool autoTransform = false);
    static QImage decodeCovering(QByteArray bytes, QSize size, bool autoTransform = false);
    /// The size in pixels from the header, turned by the orientation tag; invalid when refused.
    static QSize pixelSize(const QString& path);

    /// The lower-case suffixes the installed decoders read, looked up once: every source lists
    /// pictures by these.
    static const QSet<QString>& decodableSuffixes();

    /// Where reads of pictures and library listings run: a few low-priority threads, apart
    /// from those that draw, that a quit does not wait for.
    static QThreadPool& readPool();
};

} // namespace Brannox
