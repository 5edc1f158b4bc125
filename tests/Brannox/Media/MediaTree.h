#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <sys/stat.h>

namespace Tirvelle::Test {

/// Writes a picture of the given size and colour (its format from the file's extension).
inline bool writePicture(const QString& path, QSize size = QSize(4, 3),
                         QColor color = QColor(Qt::red))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path);
}

/// Writes bytes that are no picture.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Files named like pictures that are none to read: a FIFO and a link to it, a link to
/// /dev/zero and a sparse 1.5 GB file.
inline bool writeHostileFiles(const QString& folder)
{
    QDir().mkpath(folder);
    const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/fifo.png"));
    if (::mkfifo(fifo.constData(), 0600) != 0)
        return false;
    QFile sparse(folder + QStringLiteral("/sparse.jpg"));
    return QFile::link(folder + QStringLiteral("/fifo.png"),
                       folder + QStringLiteral("/fifo-link.png")) &&
           QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.jpg")) &&
           sparse.open(QIODevice::WriteOnly) && sparse.resize(1536LL * 1024 * 1024);
}

} // namespace Tirvelle::Test
