#pragma once

#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/VideoSource.h"

namespace Brannox {

/// One picture or video kept in the settings themselves (Base64 under "psImage").
class DataSource : public PhotoSource, public VideoSource
{
public:
    explicit DataSource(QByteArray data);
    /// "psImage" must be strict Base64 text.
    static std::shared_ptr<DataSource> fromComponents(const Components& components);

    const QByteArray& data() const { return m_data; }

    Components subcomponents() const override;
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return false; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::image; }

    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                   QSize size = {}) const override;
    /// The data written once to a private temporary file, which the player plays.
    QFuture<std::optional<VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                 MediaOrientation orientation,
                                                 const QSet<QUrl>& avoiding = {}) const override;

private:
    struct Shared;

    QByteArray m_data;
    std::shared_ptr<Shared> m_shared;
};

} // namespace Brannox
