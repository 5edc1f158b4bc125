#include "Brannox/Media/FileBookmark.h"

#include <QDir>

namespace Brannox {

namespace {
// Magic, then the record's version; the path follows.
constexpr char magic[] = {'T', 'V', 'B', 'K'};
constexpr char version = 1;
constexpr qsizetype headerSize = sizeof(magic) + 1;
} // namespace

QByteArray FileBookmark::make(const QString& absolutePath)
{
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath))
        return {};
    QByteArray record(magic, sizeof(magic));
    record.append(version);
    record.append(QDir::cleanPath(absolutePath).toUtf8());
    return record;
}

std::optional<QString> FileBookmark::resolve(const QByteArray& bookmark)
{
    if (bookmark.size() <= headerSize ||
        !bookmark.startsWith(QByteArrayView(magic, sizeof(magic))) ||
        bookmark.at(sizeof(magic)) != version)
        return std::nullopt;
    const QByteArray bytes = bookmark.mid(headerSize);
    if (bytes.contains('\0'))
        return std::nullopt;
    const QString path = QString::fromUtf8(bytes);
    // Text that is not UTF-8 does not survive the round trip.
    if (path.toUtf8() != bytes || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return path;
}

} // namespace Brannox
