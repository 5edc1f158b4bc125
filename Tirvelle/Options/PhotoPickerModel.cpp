/*
 * Drives the QML picture picker. `items()` filters the library's assets to pictures or videos on
 * each read. `pick()` loads the chosen file's bytes on a worker thread. `loadThumbnails()` fills a
 * map of data URLs from the desktop's shared thumbnail cache, on the picture-file read pool. Both
 * background jobs capture a generation number when they start and drop their result if a later
 * call has bumped it, so only the newest request reaches QML. Each watcher is parented to the
 * model and deleted once its job finishes.
 */
#include "Tirvelle/Options/PhotoPickerModel.h"

#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/PictureFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace Tirvelle {

using Brannox::LibraryAsset;

void PhotoPickerModel::setVideo(bool video)
{
    // Ignoring an unchanged value avoids a needless `itemsChanged`, which would make QML rebuild
    // the grid.
    if (video == m_isVideo)
        return;
    m_isVideo = video;
    Q_EMIT itemsChanged();
}

QVariantList PhotoPickerModel::items() const
{
    const LibraryAsset::Type wanted =
        m_isVideo ? LibraryAsset::Type::video : LibraryAsset::Type::picture;
    QVariantList result;
    // The assets are asked for afresh on each read, and the filter keeps only the wanted type, in
    // the library's order.
    for (const LibraryAsset& asset : Brannox::LibraryManager::assets(std::nullopt)) {
        if (asset.type == wanted)
            result.append(asset.asset.url);
    }
    return result;
}

void PhotoPickerModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void PhotoPickerModel::pick(const QUrl& url)
{
    // The generation is bumped before the early return too, so a clear also overrides a load still
    // running.
    const quint64 generation = ++m_generation;
    if (url.isEmpty() || !url.isLocalFile()) {
        setLoading(false);
        Q_EMIT loaded({});
        return;
    }
    setLoading(true);
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // Runs on the model's thread. `deleteLater` comes before the generation check, so a stale
        // watcher is still freed.
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        setLoading(false);
        Q_EMIT loaded(watcher->result());
    });
    // The path is converted on this thread and captured by value. An unreadable file yields an
    // empty byte array, which reaches QML just like a cleared choice.
    watcher->setFuture(QtConcurrent::run([path = url.toLocalFile()] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }));
}

QByteArray PhotoPickerModel::thumbnailUri(const QString& path)
{
    // GLib leaves RFC 3986's sub-delimiters, ":", "@" and "/" of a path as they are.
    return "file://" +
           QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding("!$&'()*+,;=:@/");
}

QImage PhotoPickerModel::sharedThumbnail(const QString& path, int side)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset or relative XDG_CACHE_HOME is ignored in favour of ~/.cache, as the XDG
    // base-directory rules require.
    if (!QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QByteArray uri = thumbnailUri(path);
    // The file name is the hex MD5 of the escaped URI plus ".png", the same name in every size
    // folder.
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    // Whole seconds in decimal text, the form the "Thumb::MTime" key holds.
    const QString mtime = QString::number(file.lastModified().toSecsSinceEpoch());
    // Folders are tried in the order large, normal, x-large, and the first current thumbnail wins.
    for (const char* folder : {"large", "normal", "x-large"}) {
        const QString thumbnail =
            cache + QStringLiteral("/thumbnails/") + QLatin1String(folder) + u'/' + name;
        // A thumbnail is a few hundred kilobytes at most; the cap keeps a stray file out.
        const std::unique_ptr<QFile> opened = Brannox::PictureFile::open(thumbnail, 4 << 20);
        // When `open()` gives nothing, the next folder is tried.
        if (!opened)
            continue;
        // The keys may follow the picture data (ImageMagick writes them there): they are known
        // only once the whole file is read.
        QImageReader reader(opened.get(), "png");
        const QImage image = reader.read();
        // A differing URI means the thumbnail belongs to another file with the same hash, and a
        // differing MTime means the file has changed since; both are skipped.
        if (image.isNull() || image.text(QStringLiteral("Thumb::URI")).toUtf8() != uri ||
            image.text(QStringLiteral("Thumb::MTime")) != mtime)
            continue;
        // Only larger images are scaled down, keeping the aspect ratio: a 256×144 thumbnail at
        // side 160 becomes 160×90.
        if (image.width() > side || image.height() > side)
            return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return {};
}

void PhotoPickerModel::loadThumbnails()
{
    // Outside video mode nothing runs and the generation is not bumped.
    if (!m_isVideo)
        return;
    QStringList paths;
    // The paths are gathered on this thread from `items()`, so the worker never calls into the
    // library.
    for (const QVariant& item : items())
        paths.append(item.toUrl().toLocalFile());
    const quint64 generation = ++m_thumbnailGeneration;
    auto* watcher = new QFutureWatcher<QVariantMap>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_thumbnailGeneration)
            return;
        // The whole map is replaced, so videos with no thumbnail simply have no key.
        m_thumbnails = watcher->result();
        Q_EMIT thumbnailsChanged();
    });
    // `paths` is captured by value; the worker reads no member of the model.
    watcher->setFuture(QtConcurrent::run(&Brannox::PictureFile::readPool(), [paths] {
        QVariantMap found;
        for (const QString& path : paths) {
            const QImage image = sharedThumbnail(path, 160);
            QByteArray png;
            QBuffer buffer(&png);
            // A missing thumbnail, or one that cannot be re-encoded, leaves the video out of the
            // map.
            if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                continue;
            // Keyed by the path's file URL string, which the grid looks items up by.
            found.insert(QUrl::fromLocalFile(path).toString(),
                         QStringLiteral("data:image/png;base64,") +
                             QString::fromLatin1(png.toBase64()));
        }
        return found;
    }));
}

} // namespace Tirvelle
