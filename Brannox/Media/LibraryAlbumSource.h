#pragma once

#include "Brannox/Media/LibraryAsset.h"
#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/VideoSource.h"

#include <QRandomGenerator>

#include <functional>

namespace Brannox {

/// Pictures, videos and live photos of the picture library: one album, or the whole library
/// without an album identifier (also when the album is gone). Copies share the position of
/// the item tried last, pictures and videos alike.
class LibraryAlbumSource : public PhotoSource, public VideoSource
{
public:
    /// `seed` fixes the random picks (tests); without one they come from the system.
    explicit LibraryAlbumSource(std::optional<QString> albumIdentifier,
                                std::optional<quint32> seed = std::nullopt);
    /// "album" text, or the kind text "album" without an "album" key for the whole library.
    static std::shared_ptr<LibraryAlbumSource> fromComponents(const Components& components);

    const std::optional<QString>& albumIdentifier() const { return m_albumIdentifier; }

    Components subcomponents() const override;
    bool isPhotoLibraryRequired() const override { return true; }
    bool isMultipleItems() const override { return true; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::album; }

    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                   QSize size = {}) const override;
    QFuture<std::optional<VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                 MediaOrientation orientation,
                                                 const QSet<QUrl>& avoiding = {}) const override;

    /// The index picked among `count` items: at random (a draw equal to the last index tried
    /// is drawn once more), or the one after the last tried; then onwards, round, to the first
    /// whose size suits `orientation`. `last` ends as the last index tried.
    static std::optional<qsizetype> pick(qsizetype count, bool random, MediaOrientation orientation,
                                         qint64& last, QRandomGenerator& generator,
                                         const std::function<QSize(qsizetype)>& sizeOf);

private:
    struct Shared;
    std::optional<qsizetype> pickFrom(qsizetype count, bool random, MediaOrientation orientation,
                                      const std::function<QSize(qsizetype)>& sizeOf) const;
    /// The first pick as `pickFrom` makes it, then in turn onwards, until `accept` takes one:
    /// every item is tried once.
    std::optional<qsizetype> pickAccepted(qsizetype count, bool random,
                                          MediaOrientation orientation,
                                          const std::function<QSize(qsizetype)>& sizeOf,
                                          const std::function<bool(qsizetype)>& accept) const;

    std::optional<QString> m_albumIdentifier;
    std::shared_ptr<Shared> m_shared;
};

} // namespace Brannox
