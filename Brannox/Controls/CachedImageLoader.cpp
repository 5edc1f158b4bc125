/*
 * Loads a picture for QML from an http or https address, showing the URL cache's copy on first
 * appearance and then downloading through the shared network access. A load starts on each appear
 * and, after the first appear, on each url change. While the network is unreachable, the address
 * waits in m_waiting until reachabilityChanged triggers fetchWaiting. Every reply ends in finish,
 * which ignores replies for an address no longer current and sets phase, image, reason and message
 * together through setPhase.
 */
#include "Brannox/Controls/CachedImageLoader.h"

#include "Brannox/Controls/UrlCache.h"
#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <memory>
#include <utility>

namespace Brannox {

namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The flag marks a reply aborted for size, so that finish can tell it apart from other failed
// transfers.
const char* const tooLargeProperty = "brannoxTooLarge";

} // namespace

CachedImageLoader::CachedImageLoader(NetworkStatusMonitor* reachability, QObject* parent)
    : QObject(parent)
    , m_reachability(reachability ? reachability : &NetworkStatusMonitor::shared())
{
    connect(m_reachability, &NetworkStatusMonitor::reachabilityChanged, this,
            &CachedImageLoader::fetchWaiting);
}

QImage CachedImageLoader::cachedImage(const QUrl& url)
{
    if (!isWebAddress(url))
        return {};
    // The cache hands over a device that is deleted here by the unique_ptr.
    const std::unique_ptr<QIODevice> data(UrlCache::cache().data(url));
    if (!data)
        return {};
    return QImage::fromData(data->readAll());
}

void CachedImageLoader::setUrl(const QUrl& url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    // Before the first appear, a new address is only recorded, and appear loads it.
    if (m_appeared)
        load();
}

void CachedImageLoader::setMaximumBytes(qint64 bytes)
{
    if (m_maximumBytes == bytes)
        return;
    m_maximumBytes = bytes;
    Q_EMIT maximumBytesChanged();
}

void CachedImageLoader::appear()
{
    if (!m_appeared) {
        m_appeared = true;
        // Only the first appearance starts from the cache, so later ones keep the shown picture
        // while reloading.
        const QImage cached = cachedImage(m_url);
        if (!cached.isNull())
            setPhase(Phase::Success, cached);
    }
    load();
}

void CachedImageLoader::load()
{
    if (m_url.isEmpty()) {
        setPhase(Phase::Empty);
        return;
    }
    if (!isWebAddress(m_url)) {
        setPhase(Phase::Failure, {}, FailureReason::UnsupportedAddress,
                 QStringLiteral("Only http and https addresses are loaded"));
        return;
    }
    if (!m_reachability || m_reachability->isReachable()) {
        fetch(m_url);
        return;
    }
    // Repeated loads of the same address while offline queue it once.
    if (!m_waiting.contains(m_url))
        m_waiting.append(m_url);
}

void CachedImageLoader::fetchWaiting()
{
    if (!m_reachability || !m_reachability->isReachable())
        return;
    // The queue is emptied, so addresses other than the current one are dropped and not fetched.
    const QList<QUrl> waiting = std::exchange(m_waiting, {});
    // A load for an address that is no longer shown would be dropped when it ends.
    if (waiting.contains(m_url))
        fetch(m_url);
}

void CachedImageLoader::fetch(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeout);
    QNetworkReply* reply = UrlCache::network().get(request);
    // The reply outlives this loader when it goes first.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The limit is fixed when the request starts, so a later setMaximumBytes does not affect a
    // download already running.
    const qint64 limit = m_maximumBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64 total) {
                // total is -1 when the size is unknown. Example: with a 20 MiB limit and a 30 MiB
                // Content-Length, the reply aborts on its first progress report.
                if (received > limit || total > limit) {
                    reply->setProperty(tooLargeProperty, true);
                    reply->abort();
                }
            });
    // This runs after the deleteLater connection, but deletion is deferred, so the reply is still
    // valid inside finish.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finish(reply, url); });
}

void CachedImageLoader::finish(QNetworkReply* reply, const QUrl& url)
{
    // Of overlapping loads only those for the current address count, whichever ends last.
    if (url != m_url)
        return;
    if (reply->property(tooLargeProperty).toBool()) {
        setPhase(Phase::Failure, {}, FailureReason::TooLarge,
                 QStringLiteral("The picture is larger than %1 bytes").arg(m_maximumBytes));
        return;
    }
    // An HTTP error status still brings a body, judged like any other; no status at all means
    // the transfer itself failed.
    const QNetworkReply::NetworkError error = reply->error();
    // Example: a 404 gives ContentNotFoundError, which lies in the content range, with a status
    // present, so the body is decoded. A time-out has no status and fails as Network.
    const bool statusError =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          (error == QNetworkReply::NoError || statusError);
    if (!answered) {
        setPhase(Phase::Failure, {}, FailureReason::Network, reply->errorString());
        return;
    }
    // An error page that is not an image fails here as NotAnImage.
    const QImage image = QImage::fromData(reply->readAll());
    if (image.isNull()) {
        setPhase(Phase::Failure, {}, FailureReason::NotAnImage,
                 QStringLiteral("The data is not a picture"));
        return;
    }
    setPhase(Phase::Success, image);
}

void CachedImageLoader::setPhase(Phase phase, const QImage& image, FailureReason reason,
                                 const QString& errorString)
{
    m_phase = phase;
    m_image = image;
    m_failureReason = reason;
    m_errorString = errorString;
    Q_EMIT phaseChanged();
}

} // namespace Brannox
