#pragma once

#include "Brannox/Media/PhotoSource.h"
#include "Brannox/Media/VideoSource.h"

#include <chrono>

namespace Brannox {

/// A picture downloaded from a web address, or a video streamed from it. Only http and https
/// addresses are taken, so a stored value cannot make the application read local files.
class RemoteURLSource : public PhotoSource, public VideoSource
{
public:
    /// What one download may take.
    struct Limits
    {
        std::chrono::milliseconds transferTimeout = std::chrono::seconds(60);
        qint64 maximumBytes = 50 * 1024 * 1024;
    };

    /// Null for an address that is not an absolute http or https one.
    static std::shared_ptr<RemoteURLSource> make(const QUrl& url);
    static std::shared_ptr<RemoteURLSource> make(const QUrl& url, Limits limits);
    static std::shared_ptr<RemoteURLSource> fromComponents(const Components& components);

    RemoteURLSource(const QUrl& url, Limits limits);

    QUrl url() const { return m_url; }

    Components subcomponents() const override;
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return true; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::url; }

    /// Waits for the network, then downloads. A body that is no picture (an error page) gives
    /// none; a transfer that fails, stalls or grows past the limit gives the failure.
    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation,
                                   QSize size = {}) const override;
    /// The address itself, at once: the player streams it.
    QFuture<std::optional<VideoItem>> fetchVideo(bool random, bool includingLivePhoto,
                                                 MediaOrientation orientation,
                                                 const QSet<QUrl>& avoiding = {}) const override;

    static bool isAllowed(const QUrl& url);

private:
    QUrl m_url;
    Limits m_limits;
};

} // namespace Brannox
