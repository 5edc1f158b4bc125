/*
 * Keeps source pictures in a process-wide, mutex-guarded table under increasing keys and renders
 * them for QML on request. A frame calls `keep` to get a key and builds a url from it. The QML
 * loader then calls `requestImage` on a loader thread, which parses the id, copies the picture out
 * under the lock and renders it unlocked. `release` drops the entry.
 */
#include "Brannox/Foundation/PhotoBackgroundImageProvider.h"

#include "Brannox/Foundation/PhotoBackgroundRenderer.h"

#include <QHash>
#include <QQmlEngine>

#include <cmath>

#include <mutex>

namespace Brannox {

namespace {

constexpr int maximumSide = 8192;

struct Pictures
{
    std::mutex mutex;
    QHash<quint64, QImage> images;
    // Keys start at 1 and only grow, so a released key is never handed out again, and an old url
    // cannot reach a newer picture.
    quint64 nextKey = 1;
};

Pictures& pictures()
{
    static Pictures store;
    return store;
}

} // namespace

// ForceAsynchronousImageLoading runs every request on a loader thread, even when a QML Image asks
// synchronously.
PhotoBackgroundImageProvider::PhotoBackgroundImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image,
                          QQmlImageProviderBase::ForceAsynchronousImageLoading)
{}

QImage PhotoBackgroundImageProvider::requestImage(const QString& id, QSize* size,
                                                  const QSize& requestedSize)
{
    // The id is the url path after the provider name. For example, "7/12.5/1" gives key 7, blur
    // 12.5 and overlay on. A wrong part count, an unparsable number, or a blur outside 0 to 100
    // gives an empty image.
    const QStringList parts = id.split(QLatin1Char('/'));
    bool keyOk = false;
    bool blurOk = false;
    const quint64 key = parts.value(0).toULongLong(&keyOk);
    const qreal blur = parts.value(1).toDouble(&blurOk);
    const bool overlay = parts.value(2) == QLatin1String("1");
    if (parts.size() != 3 || !keyOk || !blurOk || !std::isfinite(blur) || blur < 0 || blur > 100)
        return {};

    QImage picture;
    {
        Pictures& store = pictures();
        std::lock_guard lock(store.mutex);
        // Copied out under the lock (QImage shares its data), so the slow render below runs
        // without holding it. An unknown or released key yields a null image, and render turns
        // that into an empty result.
        picture = store.images.value(key);
    }
    // Without a sourceSize, the picture's own size is used: a 3000×2000 picture gives a 3000×2000
    // frame. A 10000×500 request is bounded to 8192×500.
    QSize frame = requestedSize.isEmpty() ? picture.size() : requestedSize;
    // A frame never needs more; a bigger request is a mistake, not a reason to use gigabytes.
    frame = frame.boundedTo(QSize(maximumSide, maximumSide));
    QImage rendered = PhotoBackgroundRenderer::render(picture, frame, blur, overlay);
    if (size)
        *size = rendered.size();
    return rendered;
}

void PhotoBackgroundImageProvider::installOn(QQmlEngine& engine)
{
    const QString id = QString::fromLatin1(providerId);
    // Checking first makes repeated calls on the same engine harmless; the engine takes ownership
    // of the provider it is given.
    if (!engine.imageProvider(id))
        engine.addImageProvider(id, new PhotoBackgroundImageProvider);
}

quint64 PhotoBackgroundImageProvider::keep(QImage picture)
{
    Pictures& store = pictures();
    std::lock_guard lock(store.mutex);
    const quint64 key = store.nextKey++;
    store.images.insert(key, std::move(picture));
    return key;
}

void PhotoBackgroundImageProvider::release(quint64 key)
{
    Pictures& store = pictures();
    std::lock_guard lock(store.mutex);
    store.images.remove(key);
}

QUrl PhotoBackgroundImageProvider::url(quint64 key, qreal blurPixels, bool overlay)
{
    return QUrl(QStringLiteral("image://%1/%2/%3/%4")
                    .arg(QLatin1String(providerId))
                    .arg(key)
                    .arg(blurPixels)
                    .arg(overlay ? 1 : 0));
}

qsizetype PhotoBackgroundImageProvider::keptCount()
{
    Pictures& store = pictures();
    std::lock_guard lock(store.mutex);
    return store.images.size();
}

} // namespace Brannox
