/*
 * Keeps a photos widget's stored settings and picture source. Settings are read from and written
 * to flat components through one shared table, with the source's own keys appended after them.
 * Every way of choosing a source ends in setPhotoSource, which replaces null with the built-in
 * pictures, emits the change signals and publishes. A real copy starts on the built-in pictures
 * and switches to a library album on the next event-loop turn, found on the read pool.
 */
#include "Brannox/Media/PhotosWidget.h"

#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Media/CatsSource.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/MediaSourceFactory.h"
#include "Brannox/Media/PictureFile.h"
#include "Brannox/Media/RemoteURLSource.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

namespace {

PhotoSourcePointer decodedPhotoSource(const Components& components)
{
    // A null or non-photo source from the components gives the built-in pictures, so photoSource
    // is never null.
    if (auto source = std::dynamic_pointer_cast<const PhotoSource>(makeMediaSource(components)))
        return source;
    return std::make_shared<CatsSource>();
}

} // namespace

const StoredProperties<PhotosWidget>& PhotosWidget::storedProperties()
{
    // Built once and shared by every widget; rotate defaults to defaultRotate, pickLayout to true,
    // the other switches to false.
    static const StoredProperties<PhotosWidget> properties{
        stored(rotateKey, &PhotosWidget::m_rotate, defaultRotate),
        stored<void, PhotosWidget, bool>(repeatModeKey, &PhotosWidget::m_repeatMode, false),
        stored<void, PhotosWidget, bool>(shuffleModeKey, &PhotosWidget::m_shuffleMode, false),
        stored<void, PhotosWidget, bool>(originalRatioKey, &PhotosWidget::m_originalRatio, false),
        stored<void, PhotosWidget, bool>(pickLayoutKey, &PhotosWidget::m_pickLayout, true),
    };
    return properties;
}

PhotosWidget::PhotosWidget(bool forPreview, QObject* parent)
    : MediaWidget(forPreview, parent)
    , m_photoSource(std::make_shared<CatsSource>())
{
    storedProperties().setDefaults(*this);
}

PhotosWidget::PhotosWidget(const Components& components, QObject* parent)
    : MediaWidget(components, parent)
    , m_photoSource(decodedPhotoSource(components))
{
    storedProperties().read(*this, components);
    // The window reads the same flat source keys: they are the widget's, not a background.
    editWindow([](WidgetWindow& window) { window.setPhotoSource(nullptr); });
}

Components PhotosWidget::components() const
{
    // One flat list: base widget keys, then these settings, then the source's keys.
    return appending(appending(BaseWidget::components(), storedProperties().components(*this)),
                     m_photoSource->components());
}

std::unique_ptr<BaseWidget> PhotosWidget::realCopy() const
{
    auto copy = BaseWidget::realCopy();
    // Returned with the built-in pictures; the library's first album of pictures follows when
    // it may be read, looked for off the interface thread.
    QTimer::singleShot(0, copy.get(), [widget = QPointer<BaseWidget>(copy.get())] {
        // Runs with the copy as context; the guarded cast checks the copy still exists and is a
        // photos widget.
        auto* photos = qobject_cast<PhotosWidget*>(widget.data());
        if (!photos)
            return;
        LibraryManager::requestAuthorizationIfNeeded();
        if (!LibraryManager::isAuthorized()) {
            // As the video widget: the library all the same, whose prompt says how to read it.
            photos->useAlbum(QVariant());
            return;
        }
        // Parented to the widget, so it goes with it; a missing album becomes the whole library,
        // as without access.
        auto* watcher = new QFutureWatcher<std::optional<QString>>(photos);
        QObject::connect(watcher, &QFutureWatcherBase::finished, photos, [photos, watcher] {
            watcher->deleteLater();
            const std::optional<QString> album = watcher->result();
            photos->useAlbum(album ? QVariant(*album) : QVariant());
        });
        // Looked up on the read pool, off the interface thread; unlike useFirstAlbum, no album
        // still switches to the library.
        watcher->setFuture(
            QtConcurrent::run(&PictureFile::readPool(), &LibraryManager::firstPictureAlbum));
    });
    return copy;
}

void PhotosWidget::setRotate(double seconds)
{
    setPublished(this, m_rotate, seconds, &PhotosWidget::rotateChanged);
}

void PhotosWidget::setImage(const QImage& image)
{
    // Copies share a cache key, so setting the same image again emits nothing.
    if (m_image.cacheKey() == image.cacheKey())
        return;
    m_image = image;
    Q_EMIT imageChanged();
}

void PhotosWidget::setPhotoSource(PhotoSourcePointer source)
{
    if (!source)
        source = std::make_shared<CatsSource>();
    m_photoSource = std::move(source);
    // A photoSourceChanged handler may destroy this widget; the guard then skips the later signal
    // and publish.
    const QPointer<BaseWidget> alive(this);
    Q_EMIT photoSourceChanged();
    if (alive)
        Q_EMIT mediaSourceChanged();
    if (alive)
        publish();
}

QString PhotosWidget::address() const
{
    // Only a web source has an address, given fully encoded.
    if (const auto* remote = dynamic_cast<const RemoteURLSource*>(m_photoSource.get()))
        return remote->url().toString(QUrl::FullyEncoded);
    return {};
}

void PhotosWidget::takeSource(MediaSourcePointer source)
{
    // A source that is not a photo source casts to null and so becomes the built-in pictures.
    setPhotoSource(std::dynamic_pointer_cast<const PhotoSource>(std::move(source)));
}

void PhotosWidget::useCats()
{
    setPhotoSource(std::make_shared<CatsSource>());
}

void PhotosWidget::useFirstAlbum()
{
    LibraryManager::requestAuthorizationIfNeeded();
    if (!LibraryManager::isAuthorized()) {
        // The user asked for the library: its prompt says how to let it be read.
        useAlbum(QVariant());
        return;
    }
    // Runs on the calling thread; no album leaves the source unchanged.
    if (const auto album = LibraryManager::firstPictureAlbum())
        useAlbum(*album);
}

void PhotosWidget::usePhotoData(const QByteArray& data)
{
    if (!data.isEmpty())
        setPhotoSource(std::make_shared<DataSource>(data));
}

bool PhotosWidget::useAddress(const QString& text)
{
    // Surrounding spaces are dropped and the text parsed strictly; a null from make leaves the
    // source unchanged.
    auto source = RemoteURLSource::make(QUrl(text.trimmed(), QUrl::StrictMode));
    if (!source)
        return false;
    setPhotoSource(std::move(source));
    return true;
}

} // namespace Brannox
