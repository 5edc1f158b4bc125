/*
 * Implements the video widget's model. It decodes a stored source into a video source and reads
 * and writes its playback settings through one shared table of stored properties. When nothing set
 * a source, it picks a default library album on a later event-loop turn. Each setter publishes its
 * change through setPublished, and a new source emits two signals before publish.
 */
#include "Brannox/Media/VideoWidget.h"

#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/MediaSourceFactory.h"
#include "Brannox/Media/RemoteURLSource.h"

#include <QPointer>
#include <QTimer>

namespace Brannox {

namespace {

// The built-in pictures and any other source without videos give none.
VideoSourcePointer decodedVideoSource(const Components& components)
{
    // A source that decodes but is not a VideoSource casts to null, and a null from
    // makeMediaSource stays null, so the widget then has no source.
    return std::dynamic_pointer_cast<const VideoSource>(makeMediaSource(components));
}

} // namespace

const StoredProperties<VideoWidget>& VideoWidget::storedProperties()
{
    // Built once on first use and shared by every widget; each entry ties a key to a member and
    // the default it falls back to.
    static const StoredProperties<VideoWidget> properties{
        stored(includingLiveVideoKey, &VideoWidget::m_includingLiveVideo, true),
        stored(isMutedKey, &VideoWidget::m_isMuted, true),
        stored<void, VideoWidget, bool>(repeatModeKey, &VideoWidget::m_repeatMode, false),
        stored<void, VideoWidget, bool>(shuffleModeKey, &VideoWidget::m_shuffleMode, false),
        stored<void, VideoWidget, bool>(originalRatioKey, &VideoWidget::m_originalRatio, false),
        stored<void, VideoWidget, bool>(pickLayoutKey, &VideoWidget::m_pickLayout, true),
        stored(volumeKey, &VideoWidget::m_volume, 1.0),
        stored(maxVideoLengthKey, &VideoWidget::m_maxVideoLength, std::optional<double>()),
    };
    return properties;
}

VideoWidget::VideoWidget(bool forPreview, QObject* parent)
    : MediaWidget(forPreview, parent)
{
    // Applies the table's defaults, so a fresh widget starts from the same values a components
    // read falls back to.
    storedProperties().setDefaults(*this);
    if (!forPreview)
        prepareIfNeeded();
}

VideoWidget::VideoWidget(const Components& components, QObject* parent)
    : MediaWidget(components, parent)
    , m_videoSource(decodedVideoSource(components))
{
    // Reads after the initializer list decoded the source; both come from the same flat
    // components.
    storedProperties().read(*this, components);
    // The window reads the same flat source keys: they are the widget's, not a background.
    editWindow([](WidgetWindow& window) { window.setPhotoSource(nullptr); });
    prepareIfNeeded();
}

Components VideoWidget::components() const
{
    // The base widget's components come first, then the stored properties, then the source's own
    // keys when there is one. Without a source nothing for it is written, so a widget read back
    // from these components again has no source and takes the default one.
    Components components =
        appending(BaseWidget::components(), storedProperties().components(*this));
    if (m_videoSource)
        components = appending(components, m_videoSource->components());
    return components;
}

void VideoWidget::prepareIfNeeded()
{
    // On a later turn: whoever made the widget sets it up (a stored source, a copied window)
    // before the default source is chosen.
    QTimer::singleShot(0, this, [widget = QPointer<VideoWidget>(this)] {
        // Runs even when the widget is already gone, so authorization is still requested; the
        // QPointer only guards the widget's own steps below.
        if (!LibraryManager::isAuthorized())
            LibraryManager::requestAuthorizationIfNeeded();
        // Skips when something, such as stored components or a caller's setVideoSource, already
        // gave a source during setup.
        if (!widget || widget->m_videoSource)
            return;
        const QList<LibraryAlbum> albums = LibraryManager::albums();
        // With no albums an empty QVariant is passed instead of an identifier.
        widget->useAlbum(albums.isEmpty() ? QVariant() : QVariant(albums.first().identifier));
    });
}

void VideoWidget::setIncludingLiveVideo(bool including)
{
    setPublished(this, m_includingLiveVideo, including, &VideoWidget::includingLiveVideoChanged);
}

void VideoWidget::setMuted(bool muted)
{
    setPublished(this, m_isMuted, muted, &VideoWidget::isMutedChanged);
}

void VideoWidget::setVolume(double volume)
{
    setPublished(this, m_volume, volume, &VideoWidget::volumeChanged);
}

void VideoWidget::setMaxVideoLength(std::optional<double> seconds)
{
    setPublished(this, m_maxVideoLength, seconds, &VideoWidget::maxVideoLengthChanged);
}

QVariant VideoWidget::maxVideoLengthValue() const
{
    // QML sees either a number of seconds or null.
    return m_maxVideoLength ? QVariant(*m_maxVideoLength) : QVariant::fromValue(nullptr);
}

void VideoWidget::setMaxVideoLengthValue(const QVariant& seconds)
{
    // A value that does not read as an optional double gives nullopt, which value_or turns into no
    // limit; e.g. the text "abc" clears the limit just as null does.
    setMaxVideoLength(StoredForm<std::optional<double>>::read(seconds).value_or(std::nullopt));
}

void VideoWidget::setVideoSource(VideoSourcePointer source)
{
    m_videoSource = std::move(source);
    // Handlers of either signal may delete the widget, so each later step first checks it is still
    // alive.
    const QPointer<BaseWidget> alive(this);
    Q_EMIT videoSourceChanged();
    if (alive)
        Q_EMIT mediaSourceChanged();
    if (alive)
        publish();
}

void VideoWidget::takeSource(MediaSourcePointer source)
{
    // A media source without videos casts to null, which setVideoSource still treats as a change
    // and publishes.
    setVideoSource(std::dynamic_pointer_cast<const VideoSource>(std::move(source)));
}

void VideoWidget::useFirstAlbum()
{
    // An album source is kept as it is, so a second call changes nothing.
    if (dynamic_cast<const LibraryAlbumSource*>(m_videoSource.get()))
        return;
    LibraryManager::requestAuthorizationIfNeeded();
    // Without access nothing changes, and a later call can try again.
    if (!LibraryManager::isAuthorized())
        return;
    const QList<LibraryAlbum> albums = LibraryManager::albums();
    if (!albums.isEmpty())
        useAlbum(albums.first().identifier);
}

void VideoWidget::useVideoData(const QByteArray& data)
{
    // Empty data leaves the current source untouched rather than clearing it.
    if (!data.isEmpty())
        setVideoSource(std::make_shared<DataSource>(data));
}

} // namespace Brannox
