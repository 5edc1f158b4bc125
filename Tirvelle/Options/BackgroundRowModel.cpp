/*
 * Binds the QML background row to one widget's window. Reads come from the window's photo source,
 * overlay and blur flags, and writes go through the widget's editWindow. Set the widget first:
 * without one, reads give none or false and writes do nothing. m_sourceType is the only state kept
 * here. It is derived from the window when the widget is set and afterwards moves only through
 * setSourceType. So the selected segment can differ from the source the window still holds until a
 * file or photo is actually chosen.
 */
#include "Tirvelle/Options/BackgroundRowModel.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LocalURLSource.h"

namespace Tirvelle {

using namespace Brannox;

void BackgroundRowModel::setWidget(BaseWidget* widget)
{
    if (m_widget == widget)
        return;
    // Drops every connection from the old widget to this model, so its window changes stop
    // arriving here.
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_widget = widget;
    if (widget)
        connect(widget, &BaseWidget::windowChanged, this, &BackgroundRowModel::windowChanged);
    Q_EMIT widgetChanged();
    // Album, overlay and blur are all read from the window, so they may all differ on the new
    // widget and their signal goes out with the widget's.
    Q_EMIT windowChanged();
    // A null widget resets to none; otherwise the kind is re-read from the new window, so the
    // selection follows the widget rather than the last pick.
    const SourceType type = widget ? sourceTypeOf(widget->window()) : SourceType::none;
    if (type != m_sourceType) {
        m_sourceType = type;
        Q_EMIT sourceTypeChanged();
    }
}

QList<BackgroundRowModel::SourceType> BackgroundRowModel::sourceTypes()
{
    return {SourceType::none, SourceType::file, SourceType::photo};
}

QString BackgroundRowModel::title(SourceType type)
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

QVariantList BackgroundRowModel::segments() const
{
    QList<SourceType> shown = sourceTypes();
    // The album segment exists only while album is selected: then the list has four entries, the
    // last {value: 3, title: "Album"}, and picking another kind drops it.
    if (m_sourceType == SourceType::album)
        shown.append(SourceType::album);
    QVariantList segments;
    for (const SourceType type : shown)
        segments.append(QVariantMap{{QStringLiteral("value"), int(type)},
                                    {QStringLiteral("title"), title(type)}});
    return segments;
}

BackgroundRowModel::SourceType BackgroundRowModel::sourceTypeOf(const WidgetWindow& window)
{
    const auto& source = window.photoSource();
    if (!source)
        return SourceType::none;
    // A source without a kind, and any kind not listed below, falls to default and shows as none.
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

void BackgroundRowModel::setSourceType(SourceType type)
{
    // Also a number from QML that names no kind.
    if (type == m_sourceType || !(sourceTypes().contains(type) || type == SourceType::album))
        return;
    m_sourceType = type;
    Q_EMIT sourceTypeChanged();
    // Only none edits the window; file and photo just move the selection and leave the current
    // background until chooseFiles or choosePhotoData supplies one.
    if (type == SourceType::none && m_widget)
        m_widget->editWindow([](WidgetWindow& window) { window.setPhotoSource(nullptr); });
}

QVariant BackgroundRowModel::albumIdentifier() const
{
    if (!m_widget)
        return {};
    const auto source =
        std::dynamic_pointer_cast<const LibraryAlbumSource>(m_widget->window().photoSource());
    // A source of another kind fails the cast and gives an invalid variant, as does an album
    // source without an identifier.
    if (!source || !source->albumIdentifier())
        return {};
    return *source->albumIdentifier();
}

void BackgroundRowModel::setAlbumIdentifier(const QVariant& identifier)
{
    if (!m_widget)
        return;
    std::optional<QString> chosen;
    // An invalid and a null variant both become nullopt; the source is replaced even when the
    // identifier is unchanged, and m_sourceType is left as it is.
    if (identifier.isValid() && !identifier.isNull())
        chosen = identifier.toString();
    m_widget->editWindow([&](WidgetWindow& window) {
        window.setPhotoSource(std::make_shared<LibraryAlbumSource>(chosen));
    });
}

bool BackgroundRowModel::photoOverlay() const
{
    return m_widget && m_widget->window().photoOverlay();
}

void BackgroundRowModel::setPhotoOverlay(bool overlay)
{
    // Comparing first keeps an unchanged value from editing the window.
    if (m_widget && overlay != photoOverlay())
        m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoOverlay(overlay); });
}

bool BackgroundRowModel::photoBlur() const
{
    return m_widget && m_widget->window().photoBlur();
}

void BackgroundRowModel::setPhotoBlur(bool blur)
{
    if (m_widget && blur != photoBlur())
        m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoBlur(blur); });
}

void BackgroundRowModel::chooseFiles(const QVariantMap& filesSource)
{
    auto source = LocalURLSource::fromComponents(filesSource);
    // The keys are decoded before the widget check; a map that decodes to nothing leaves the
    // window as it is.
    if (!m_widget || !source)
        return;
    m_widget->editWindow([&](WidgetWindow& window) { window.setPhotoSource(std::move(source)); });
}

void BackgroundRowModel::choosePhotoData(const QByteArray& data)
{
    if (!m_widget || data.isEmpty())
        return;
    m_widget->editWindow(
        [&](WidgetWindow& window) { window.setPhotoSource(std::make_shared<DataSource>(data)); });
}

} // namespace Tirvelle
