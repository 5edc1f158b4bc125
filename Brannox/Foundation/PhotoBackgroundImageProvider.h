#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>

class QQmlEngine;

namespace Brannox {

/// Serves the rendered photo backgrounds of widget frames to QML images, off the GUI thread:
/// "image://brannox-photo-background/<picture>/<blur pixels>/<overlay 0|1>" at the image's
/// `sourceSize`. Pictures are handed in with `keep` and dropped with `release` by their frame.
class PhotoBackgroundImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char* providerId = "brannox-photo-background";

    PhotoBackgroundImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    /// Adds the provider to `engine` unless it has it already.
    static void installOn(QQmlEngine& engine);
    /// Keeps `picture` until `release`; returns its key.
    static quint64 keep(QImage picture);
    static void release(quint64 key);
    /// The address of picture `key` rendered with the given blur (image pixels) and overlay.
    static QUrl url(quint64 key, qreal blurPixels, bool overlay);
    /// How many pictures are kept (for tests).
    static qsizetype keptCount();
};

} // namespace Brannox
