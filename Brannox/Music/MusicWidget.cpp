/*
 * Stores the widget's two settings through one shared table, which sets defaults, reads Components
 * and writes them back. It also maps the chosen provider to a shared player, whose authorization
 * decides whether the permission prompt shows.
 */
#include "Brannox/Music/MusicWidget.h"

#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Music/MusicPlayer.h"

namespace Brannox {

const StoredProperties<MusicWidget>& MusicWidget::storedProperties()
{
    // A function-local static, so the table is built once on first use; the defaults are false and
    // the first provider.
    static const StoredProperties<MusicWidget> properties{
        stored(showFullArtworkKey, &MusicWidget::m_showFullArtwork, false),
        stored(musicProviderTypeKey, &MusicWidget::m_musicProviderType,
               MusicProviderType::appleMusic),
    };
    return properties;
}

MusicWidget::MusicWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    // The flag goes to BaseWidget only; the settings simply take their defaults.
    storedProperties().setDefaults(*this);
}

MusicWidget::MusicWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
}

Components MusicWidget::components() const
{
    // The base widget's components come first, followed by the two stored settings.
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void MusicWidget::setShowFullArtwork(bool show)
{
    setPublished(this, m_showFullArtwork, show, &MusicWidget::showFullArtworkChanged);
}

void MusicWidget::setMusicProviderType(MusicProviderType provider)
{
    setPublished(this, m_musicProviderType, provider, &MusicWidget::musicProviderTypeChanged);
}

void MusicWidget::setMusicProviderTypeText(const QString& text)
{
    // fromRaw yields nothing for a text that matches no raw name, so the provider stays as it was.
    if (const auto provider = fromRaw<MusicProviderType>(text))
        setMusicProviderType(*provider);
}

MusicPlayer& MusicWidget::player() const
{
    // The widget holds no player; it looks one up on each call, so a new provider type takes
    // effect at once.
    return MusicPlayer::shared(m_musicProviderType);
}

bool MusicWidget::isAuthorized() const
{
    return player().isAuthorized();
}

bool MusicWidget::needsPermissionPrompt() const
{
    // For example, an unauthorized player on a preview still gives false.
    return !isPreview() && !isAuthorized();
}

} // namespace Brannox
