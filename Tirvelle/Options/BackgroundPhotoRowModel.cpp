/*
 * Mirrors and edits the background-photo settings of one widget's window for an options row.
 * setWidget binds the widget, forwards its windowChanged and derives the current SourceType from
 * the window's photo source. The getters read the window on every call, and every setter writes
 * through editWindow and skips the write when no widget is bound.
 */
#include "Tirvelle/Options/BackgroundPhotoRowModel.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LocalURLSource.h"

namespace Tirvelle {

using namespace Brannox;

void BackgroundPhotoRowModel::setWidget(BaseWidget* widget)
{
    if (m_widget == widget)
        return;
    // Drops every connection from the old widget, so its windowChanged no longer reaches this
    // model after rebinding.
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_widget = widget;
    if (widget)
        connect(widget, &BaseWidget::windowChanged, this, &BackgroundPhotoRowModel::windowChanged);
    Q_EMIT widgetChanged();
    // Emitted on every rebinding, since all the window-derived properties now read from a
    // different widget.
    Q_EMIT windowChanged();
    // With no widget the type falls back to none; sourceTypeChanged fires only when the derived
    // type differs.
    const SourceType type = widget ? sourceTypeOf(widget->window()) : SourceType::none;
    if (type != m_sourceType) {
        m_sourceType = type;
        Q_EMIT sourceTypeChanged();
    }
}

QList<BackgroundPhotoRowModel::SourceType> BackgroundPhotoRowModel::sourceTypes()
{
    return {SourceType::none, SourceType::file, SourceType::photo};
}

QString BackgroundPhotoRowModel::title(SourceType type)
{
    switch (type) {
    case SourceType::none:
        return QStringLiteral("None");
    case SourceType::file:
        return QStringLiteral("File");
    case SourceType::photo:
        return QStringLiteral("Photo");
    case SourceType::album:
        return QStringLiteral("Album");
    }
    return {};
}

QVariantList BackgroundPhotoRowModel::segments() const
{
    QList<SourceType> shown = sourceTypes();
    // Album is never offered as a choice. It gets a fourth segment only while the current type is
    // album, so an album already set still shows as selected: album gives None, File, Photo,
    // Album, and any other type gives the first three.
    if (m_sourceType == SourceType::album)
        shown.append(SourceType::album);
    QVariantList segments;
    for (const SourceType type : shown)
        segments.append(QVariantMap{{QStringLiteral("value"), int(type)},
                                    {QStringLiteral("title"), title(type)}});
    return segments;
}

BackgroundPhotoRowModel::SourceType
BackgroundPhotoRowModel::sourceTypeOf(const WidgetWindow& window)
{
    const auto& source = window.photoSource();
    if (!source)
        return SourceType::none;
    // A source with no kind is treated as cats, which falls to none like any kind not listed.
    switch (source->kind().value_or(MediaSourceKind::cats)) {
    case MediaSourceKind::album:
        return SourceType::album;
    case MediaSourceKind::image:
        return SourceType::photo;
    case MediaSourceKind::file:
        return SourceType::file;
    default:
        return SourceType::none;
    }
}

void BackgroundPhotoRowModel::setSourceType(SourceType type)
{
    // Also a number from QML that names no kind.
    if (type == m_sourceType || !(sourceTypes().contains(type) || type == SourceType::album))
        return;
    // Only none edits the window here. File, photo and album change just the selected type and
    // leave the window's source as it was.
    m_sourceType = type;
    Q_EMIT sourceTypeChanged();
    if (type == SourceType::none && m_widget)
        m_widget->editWindow([](WidgetWindow& window) { window.setPhotoSource(nullptr); });
}

QVariant BackgroundPhotoRowModel::albumIdentifier() const
{
    if (!m_widget)
        return {};
    // The cast yields null for any source that is not a LibraryAlbumSource. Such a source, or an
    // album source with no identifier, gives an invalid QVariant.
    const auto source =
        std::dynamic_pointer_cast<const LibraryAlbumSource>(m_widget->window().photoSource());
    if (!source || !source->albumIdentifier())
        return {};
    return *source->albumIdentifier();
}

void BackgroundPhotoRowModel::setAlbumIdentifier(const QVariant& identifier)
{
    if (!m_widget)
        return;
    // An invalid or null identifier leaves chosen empty. That still sets a LibraryAlbumSource
    // without an identifier; the source is not cleared.
    std::optional<QString> chosen;
    if (identifier.isValid() && !identifier.isNull())
        chosen = identifier.toString();
    m_widget->editWindow([&](WidgetWindow& window) {
        window.setPhotoSource(std::make_shared<LibraryAlbumSource>(chosen));
    });
}

bool BackgroundPhotoRowModel::photoOverlay() const
{
    return m_widget && m_widget->window().photoOverlay();
}

void BackgroundPhotoRowModel::setPhotoOverlay(bool overlay)
{
    // Comparing with the current value skips editWindow when nothing would change.
    if (m_widget && overlay != photoOverlay())
        m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoOverlay(overlay); });
}

bool BackgroundPhotoRowModel::photoBlur() const
{
    return m_widget && m_widget->window().photoBlur();
}

void BackgroundPhotoRowModel::setPhotoBlur(bool blur)
{
    if (m_widget && blur != photoBlur())
        m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoBlur(blur); });
}

void BackgroundPhotoRowModel::chooseFiles(const QVariantMap& filesSource)
{
    auto source = LocalURLSource::fromComponents(filesSource);
    // A map that fromComponents rejects, giving a null source, changes nothing.
    if (!m_widget || !source)
        return;
    m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoSource(std::move(source)); });
}

void BackgroundPhotoRowModel::choosePhotoData(const QByteArray& data)
{
    // Empty data is ignored, so the window keeps its current source.
    if (!m_widget || data.isEmpty())
        return;
    m_widget->editWindow(
        [&](WidgetWindow& window) { window.setPhotoSource(std::make_shared<DataSource>(data)); });
}

} // namespace Tirvelle
