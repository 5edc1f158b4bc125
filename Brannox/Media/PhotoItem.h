#pragma once

#include "Brannox/Media/MediaAsset.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>

#include <variant>

namespace Brannox {

/// One picture as a source delivers it: decoded, with where it came from.
class PhotoItem
{
public:
    enum class Kind
    {
        file,
        asset,
        data,
    };

    /// From a file or a downloaded address.
    static PhotoItem file(const QImage& image, const QUrl& url);
    static PhotoItem asset(const QImage& image, const MediaAsset& asset);
    /// From embedded bytes (the bytes the image was made from).
    static PhotoItem data(const QImage& image, const QByteArray& bytes);
    /// One of the built-in pictures, with its packaged file's bytes.
    static PhotoItem builtIn(const QImage& image, const QByteArray& bytes);

    Kind kind() const { return Kind(m_origin.index()); }
    QImage image() const { return m_image; }
    /// What sharing hands on: always the picture.
    QImage shareItem() const { return m_image; }
    const std::variant<QUrl, MediaAsset, QByteArray>& origin() const { return m_origin; }
    /// Ours rather than the user's: whatever source it stands in for, it is not shared.
    bool isBuiltIn() const { return m_isBuiltIn; }
    /// The same item with another image (the picture scaled).
    PhotoItem withImage(const QImage& image) const;

    /// Same case, the same image (not merely equal pixels), an equal origin and both built in
    /// or neither.
    friend bool operator==(const PhotoItem& a, const PhotoItem& b);

private:
    PhotoItem(const QImage& image, std::variant<QUrl, MediaAsset, QByteArray> origin);

    QImage m_image;
    std::variant<QUrl, MediaAsset, QByteArray> m_origin;
    bool m_isBuiltIn = false;
};

} // namespace Brannox
