/*
 * Turns a chosen path into its saved reference, and converts that reference to and from a settings
 * dictionary; the strict Base64 decoding here is shared with other sources.
 */
#include "Brannox/Media/FilesSource.h"

#include "Brannox/Media/FileBookmark.h"
#include "Brannox/Media/MediaSourceKeys.h"

#include <QFileInfo>

namespace Brannox {

std::optional<QByteArray> strictBase64(const QVariant& value)
{
    const auto text = componentString(value);
    if (!text)
        return std::nullopt;
    // AbortOnBase64DecodingErrors makes any character outside the alphabet fail instead of being
    // skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A character outside Latin-1 became '?' above; refuse it rather than decode around it.
    if (!decoded || text->toLatin1().size() != text->size() ||
        QString::fromLatin1(text->toLatin1()) != *text)
        return std::nullopt;
    return *decoded;
}

FilesSource FilesSource::fromPath(const QString& absolutePath)
{
    // The reference is empty when the path is not absolute.
    return {FileBookmark::make(absolutePath), QFileInfo(absolutePath).isDir()};
}

Components FilesSource::components() const
{
    return {{MediaSourceKeys::bookmark, QString::fromLatin1(bookmark.toBase64())},
            {MediaSourceKeys::folder, folder}};
}

std::optional<FilesSource> FilesSource::fromComponents(const Components& components)
{
    const auto bookmark = strictBase64(components.value(MediaSourceKeys::bookmark));
    const QVariant folder = components.value(MediaSourceKeys::folder);
    // A folder flag stored as text, such as "true", is refused: only a real Boolean counts.
    if (!bookmark || folder.typeId() != QMetaType::Bool)
        return std::nullopt;
    return FilesSource{*bookmark, folder.toBool()};
}

} // namespace Brannox
