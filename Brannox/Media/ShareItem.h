#pragma once

#include "Brannox/Media/MediaAsset.h"
#include "Brannox/Media/PhotoItem.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

namespace Brannox {

/// What a media widget hands its share button: a file of the user's, or a picture or video
/// that has to be written to a file first (embedded bytes, a downloaded picture).
class ShareItem
{
    Q_GADGET
    Q_PROPERTY(bool isValid READ isValid CONSTANT)

public:
    ShareItem() = default;
    /// The picture's own file when it has one, else its bytes or the picture itself.
    static ShareItem of(const PhotoItem& item);
    /// A local file (a video file, a library asset's file); an address that is no local file
    /// gives an invalid item.
    static ShareItem file(const QUrl& url, bool isPicture);
    static ShareItem asset(const MediaAsset& asset, bool isPicture);

    bool isValid() const;
    bool isPicture() const { return m_isPicture; }
    /// The user's file shared as it is; empty when the item has to be written first.
    QString localPath() const { return m_localPath; }
    /// Whether sharing writes a file first.
    bool needsExport() const { return m_localPath.isEmpty() && isValid(); }

    /// The file to share: the user's own, or a new one in the private temporary folder. None
    /// when writing fails (nothing partial is left). Blocks; run it off the main thread.
    std::optional<QString> exportFile() const;

    friend bool operator==(const ShareItem&, const ShareItem&) = default;

private:
    QString m_localPath;
    QByteArray m_bytes;
    QImage m_image;
    bool m_isPicture = false;
};

} // namespace Brannox

Q_DECLARE_METATYPE(Brannox::ShareItem)
