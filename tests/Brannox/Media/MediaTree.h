#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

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

} // namespace Tirvelle::Test
