/*
 * Implements the parts of a media widget that do not depend on its kind. The four stored switches
 * go through setPublished with their own change signals. The source-derived properties call
 * mediaSource() afresh on every read. The options page's choices build a new source and hand it to
 * the kind through takeSource, and a failure to show the library folder comes back as a signal.
 */
#include "Brannox/Media/MediaWidget.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/RemoteURLSource.h"

#include <QPointer>

namespace Brannox {

void MediaWidget::setRepeatMode(bool repeat)
{
    setPublished(this, m_repeatMode, repeat, &MediaWidget::repeatModeChanged);
}

void MediaWidget::setShuffleMode(bool shuffle)
{
    setPublished(this, m_shuffleMode, shuffle, &MediaWidget::shuffleModeChanged);
}

void MediaWidget::setOriginalRatio(bool original)
{
    setPublished(this, m_originalRatio, original, &MediaWidget::originalRatioChanged);
}

void MediaWidget::setPickLayout(bool pick)
{
    setPublished(this, m_pickLayout, pick, &MediaWidget::pickLayoutChanged);
}

bool MediaWidget::isAuthorized() const
{
    const MediaSource* source = mediaSource();
    // A widget without a source, or with one that does not need the library, counts as authorized;
    // only a library source asks LibraryManager.
    return !source || !source->isPhotoLibraryRequired() || LibraryManager::isAuthorized();
}

bool MediaWidget::isMultipleItems() const
{
    const MediaSource* source = mediaSource();
    return source && source->isMultipleItems();
}

QString MediaWidget::sourceKindText() const
{
    const MediaSource* source = mediaSource();
    // dynamic_cast of a null pointer gives null, so a widget without a source falls through every
    // test to otherKindText.
    if (dynamic_cast<const RemoteURLSource*>(source))
        return QStringLiteral("url");
    if (dynamic_cast<const LocalURLSource*>(source))
        return QStringLiteral("file");
    if (dynamic_cast<const LibraryAlbumSource*>(source))
        return QStringLiteral("album");
    if (dynamic_cast<const DataSource*>(source))
        return dataKindText();
    return otherKindText();
}

QVariant MediaWidget::albumIdentifier() const
{
    if (const auto* album = dynamic_cast<const LibraryAlbumSource*>(mediaSource())) {
        // An album source without an identifier stands for the whole library and gives the same
        // empty QVariant as any other source.
        if (album->albumIdentifier())
            return *album->albumIdentifier();
    }
    return {};
}

void MediaWidget::useAlbum(const QVariant& identifier)
{
    std::optional<QString> album;
    // Both an invalid and a null variant choose the whole library.
    if (identifier.isValid() && !identifier.isNull())
        album = identifier.toString();
    takeSource(std::make_shared<LibraryAlbumSource>(album));
}

void MediaWidget::useFiles(const QVariantMap& filesSource)
{
    // A map that does not decode leaves the current source in place.
    if (auto source = LocalURLSource::fromComponents(filesSource))
        takeSource(std::move(source));
}

QString MediaWidget::libraryFolder() const
{
    return LibraryManager::root();
}

void MediaWidget::showLibraryFolder()
{
    // The callback is guarded by a QPointer, so a widget destroyed before the file manager answers
    // emits nothing.
    LibraryManager::showFolder([widget = QPointer(this)] {
        if (widget)
            Q_EMIT widget->libraryFolderNotShown(
                tr("No file manager could open the picture folder"));
    });
}

} // namespace Brannox
