/*
 * Turns a picture, file or library asset into something the share button can use, writing it to a
 * file when needed. Each factory fills at most one of path, bytes or image. `exportFile` returns a
 * local path unchanged, and otherwise writes the bytes, or the image encoded as PNG, to a new
 * temporary file.
 */
#include "Brannox/Media/ShareItem.h"

#include "Brannox/Media/MediaTemporaryFolder.h"

#include <QBuffer>
#include <QMimeDatabase>

namespace Brannox {

ShareItem ShareItem::of(const PhotoItem& item)
{
    ShareItem result;
    result.m_isPicture = true;
    const auto& origin = item.origin();
    // Tried in order: a local file address, then an asset's local file, then non-empty embedded
    // bytes, and only then the decoded image. This way the original file or bytes win over
    // re-encoding.
    if (const auto* url = std::get_if<QUrl>(&origin); url && url->isLocalFile())
        result.m_localPath = url->toLocalFile();
    else if (const auto* asset = std::get_if<MediaAsset>(&origin);
             asset && asset->url.isLocalFile())
        result.m_localPath = asset->url.toLocalFile();
    else if (const auto* bytes = std::get_if<QByteArray>(&origin); bytes && !bytes->isEmpty())
        result.m_bytes = *bytes;
    else
        result.m_image = item.image();
    return result;
}

ShareItem ShareItem::file(const QUrl& url, bool isPicture)
{
    ShareItem result;
    result.m_isPicture = isPicture;
    // A remote address leaves every field empty, so isValid is false.
    if (url.isLocalFile())
        result.m_localPath = url.toLocalFile();
    return result;
}

ShareItem ShareItem::asset(const MediaAsset& asset, bool isPicture)
{
    return file(asset.url, isPicture);
}

bool ShareItem::isValid() const
{
    return !m_localPath.isEmpty() || !m_bytes.isEmpty() || !m_image.isNull();
}

std::optional<QString> ShareItem::exportFile() const
{
    if (!m_localPath.isEmpty())
        return m_localPath;
    QByteArray bytes = m_bytes;
    QString suffix;
    if (bytes.isEmpty()) {
        if (m_image.isNull())
            return std::nullopt;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!m_image.save(&buffer, "PNG"))
            return std::nullopt;
        suffix = QStringLiteral("png");
    } else {
        // The suffix comes from sniffing the bytes themselves, since they carry no file name.
        suffix = QMimeDatabase().mimeTypeForData(bytes).preferredSuffix();
    }
    const auto file = MediaTemporaryFolder::create(suffix);
    if (!file)
        return std::nullopt;
    // A short write or a failed flush deletes the file, so no partial copy is returned.
    if (file->write(bytes) != bytes.size() || !file->flush()) {
        MediaTemporaryFolder::discard(*file);
        return std::nullopt;
    }
    file->close();
    return file->fileName();
}

} // namespace Brannox
