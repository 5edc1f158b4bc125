/*
 * Gives a picture or video source for one http or https address. `make` and `fromComponents`
 * accept only addresses that `isAllowed` passes, and `subcomponents` stores the address in a form
 * `fromComponents` reads back. `fetchImage` returns a started promise's future at once and queues
 * the work onto the application's thread. There `downloadWhenReachable` waits for the network, and
 * `download` fetches the body under the size and time limits, then hands decoding to a worker that
 * fulfils the promise. `fetchVideo` does no network work and returns the address itself.
 */
#include "Brannox/Media/RemoteURLSource.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"
#include "Brannox/Media/MediaSourceKeys.h"

#include <QCoreApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

namespace {

using Promise = std::shared_ptr<QPromise<PhotoFetch>>;

// Adds the single result before finishing, so a caller waiting on the future finds a value once it
// finishes.
void finish(const Promise& promise, PhotoFetch result)
{
    promise->addResult(std::move(result));
    promise->finish();
}

// Created on the first call and parented to the application object, so it is deleted along with
// that object.
QNetworkAccessManager& network()
{
    // Made and used on the application's thread only.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

void download(const QUrl& url, RemoteURLSource::Limits limits, const Promise& promise)
{
    QNetworkRequest request(url);
    // The timeout is in milliseconds and ends a transfer that stalls for that long; the 60-second
    // default gives 60000.
    request.setTransferTimeout(int(limits.transferTimeout.count()));
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network().get(request);
    // The body and the over-limit flag are shared because each handler below keeps a copy, and the
    // handlers outlive this function.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    // Aborts once the held body plus `incoming` bytes would pass the limit. With the default
    // 52,428,800 bytes, 52,000,000 held plus 500,000 arriving gives 52,500,000 and aborts, while
    // reaching the limit exactly is allowed. The flag prevents a second abort.
    const auto checkSize = [reply, limits, body, tooLarge](qint64 incoming) {
        if (*tooLarge || body->size() + incoming <= limits.maximumBytes)
            return;
        *tooLarge = true;
        reply->abort();
    };
    // A Content-Length header lets an oversized download stop before any body arrives; without a
    // readable header, the check is left to readyRead.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            checkSize(announced);
    });
    // Checks the waiting bytes before reading them, so data that would pass the limit is never
    // appended.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, body, checkSize, tooLarge] {
        checkSize(reply->bytesAvailable());
        if (!*tooLarge)
            body->append(reply->readAll());
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, body, tooLarge, promise, limits] {
            // Deleted later, not at once, because the reply is still emitting this signal.
            reply->deleteLater();
            // An abort by checkSize also ends here and is reported as the size failure instead of
            // the abort's error text.
            if (*tooLarge) {
                finish(promise,
                       std::unexpected(QStringLiteral("The picture is larger than %1 bytes")
                                           .arg(limits.maximumBytes)));
                return;
            }
            // An answer with an error status still has a body to look at; only
            // a transfer without an answer is a failure.
            const bool answered =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
            if (reply->error() != QNetworkReply::NoError && !answered) {
                finish(promise, std::unexpected(reply->errorString()));
                return;
            }
            // Takes whatever was still unread after the last readyRead.
            body->append(reply->readAll());
            const QUrl url = reply->request().url();
            // Decoding is left to a worker; the promise is safe to fulfil there.
            (void)QtConcurrent::run([body, url, promise] {
                // A body that does not decode as a picture, such as an HTML error page, gives an
                // empty result rather than a failure.
                const QImage image = QImage::fromData(*body);
                finish(promise, image.isNull() ? PhotoFetch(std::nullopt)
                                               : PhotoFetch(PhotoItem::file(image, url)));
            });
        });
}

// Starts when the network can be reached; waits, without a time limit, until then.
void downloadWhenReachable(const QUrl& url, RemoteURLSource::Limits limits, const Promise& promise)
{
    NetworkStatusMonitor& reachability = NetworkStatusMonitor::shared();
    if (reachability.isReachable()) {
        download(url, limits, promise);
        return;
    }
    // Keeping the connection in a shared pointer lets the handler disconnect itself, so the first
    // reachable change starts exactly one download; changes that still report no network keep it
    // waiting.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&reachability, &NetworkStatusMonitor::reachabilityChanged,
                                   QCoreApplication::instance(),
                                   [url, limits, promise, connection, &reachability] {
                                       if (!reachability.isReachable())
                                           return;
                                       QObject::disconnect(*connection);
                                       download(url, limits, promise);
                                   });
}

} // namespace

// Lowercasing accepts spellings such as "HTTP" or "Https". An empty host rejects forms such as
// "http:/path", and any other scheme, such as file, is refused.
bool RemoteURLSource::isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

RemoteURLSource::RemoteURLSource(const QUrl& url, Limits limits)
    : m_url(url)
    , m_limits(limits)
{}

std::shared_ptr<RemoteURLSource> RemoteURLSource::make(const QUrl& url)
{
    return make(url, Limits());
}

std::shared_ptr<RemoteURLSource> RemoteURLSource::make(const QUrl& url, Limits limits)
{
    if (!isAllowed(url))
        return nullptr;
    return std::make_shared<RemoteURLSource>(url, limits);
}

std::shared_ptr<RemoteURLSource> RemoteURLSource::fromComponents(const Components& components)
{
    // A missing value or an empty string gives no source; text that strict parsing cannot read
    // yields an invalid address, which make refuses.
    const auto text = componentString(components.value(MediaSourceKeys::url));
    if (!text || text->isEmpty())
        return nullptr;
    return make(QUrl(*text, QUrl::StrictMode));
}

Components RemoteURLSource::subcomponents() const
{
    // Stored percent-encoded, which fromComponents parses back in strict mode.
    return {{MediaSourceKeys::url, m_url.toString(QUrl::FullyEncoded)}};
}

QFuture<PhotoFetch> RemoteURLSource::fetchImage(bool, MediaOrientation, QSize) const
{
    // Started here, so the returned future is already running before any work is queued.
    auto promise = std::make_shared<QPromise<PhotoFetch>>();
    promise->start();
    QFuture<PhotoFetch> future = promise->future();
    // Queued to the application object, so the download, its network manager and its handlers run
    // on the application's thread in a later event-loop turn, whichever thread calls this.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [url = m_url, limits = m_limits, promise] { downloadWhenReachable(url, limits, promise); },
        Qt::QueuedConnection);
    return future;
}

QFuture<std::optional<VideoItem>> RemoteURLSource::fetchVideo(bool, bool, MediaOrientation,
                                                              const QSet<QUrl>&) const
{
    // The address is passed as both arguments; nothing is checked or downloaded, and the ignored
    // arguments change nothing.
    return QtFuture::makeReadyFuture(std::optional<VideoItem>(VideoItem::file(m_url, m_url)));
}

} // namespace Brannox
