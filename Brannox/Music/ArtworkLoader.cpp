/*
 * Checks cover addresses against a short list of schemes and fetches their bytes, capped at
 * maximumBytes. Local files are read on a thread pool and http(s) addresses through the shared
 * network session. Decoding turns bytes into an image with a bounded allocation. load reports
 * every outcome through done, with none standing for refusal or failure.
 */
#include "Brannox/Music/ArtworkLoader.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Media/PictureFile.h"
#include "Brannox/Weather/NetworkSession.h"

#include <QBuffer>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

bool ArtworkLoader::isAllowed(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A file URL with a host, e.g. one naming another machine, is refused, as is one that maps to
    // no local path.
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && url.host().isEmpty() && !url.toLocalFile().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void ArtworkLoader::load(const QUrl& url, QObject* context,
                         std::function<void(std::optional<QByteArray>)> done)
{
    if (!isAllowed(url)) {
        // A refusal is answered at once, on the caller's thread, before any work is queued.
        done(std::nullopt);
        return;
    }
    const QPointer<QObject> guard(context);
    // The read runs on the pool, and its continuation is tied to context, so done runs on
    // context's thread.
    if (url.isLocalFile()) {
        // A named file may be a FIFO or a device; PictureFile opens only regular files.
        QtConcurrent::run(&PictureFile::readPool(),
                          [path = url.toLocalFile()]() -> std::optional<QByteArray> {
                              const auto file = PictureFile::open(path, maximumBytes);
                              if (!file)
                                  return std::nullopt;
                              return file->read(maximumBytes);
                          })
            .then(context, [done](std::optional<QByteArray> bytes) { done(std::move(bytes)); });
        return;
    }
    NetworkSession& session = NetworkSession::shared();
    session.waitForInternet(context, [url, context, done, &session] {
        QNetworkRequest request(url);
        session.send(request, "GET", {}, maximumBytes, context, [done](NetworkReply reply) {
            // Any status outside 200 to 299, e.g. a 404 page or a 304, counts as a failure even
            // when a body arrived.
            if (reply.error || reply.status < 200 || reply.status > 299) {
                done(std::nullopt);
                return;
            }
            done(std::move(reply.body));
        });
    });
}

QImage ArtworkLoader::decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Caps the decoder's allocation, so a small file that claims huge dimensions fails to read
    // instead of allocating that much.
    reader.setAllocationLimit(allocationLimitMiB);
    return reader.read();
}

} // namespace Brannox
