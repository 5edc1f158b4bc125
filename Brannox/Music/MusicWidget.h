#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NeedsAuthorization.h"
#include "Brannox/Music/MusicProviderType.h"

namespace Brannox {

template<typename Kind>
class StoredProperties;
class MusicPlayer;

/// The music widget: which music application it follows ("musicProviderType") and whether the
/// cover fills it with the controls shown only under the pointer ("showFullArtwork"). The
/// players are shared by every music widget; the model holds none.
class MusicWidget : public BaseWidget, public NeedsAuthorization
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(bool showFullArtwork READ showFullArtwork WRITE setShowFullArtwork NOTIFY
                   showFullArtworkChanged)
    // The stored raw value: "Apple Music" or "Spotify".
    Q_PROPERTY(QString musicProviderType READ musicProviderTypeText WRITE setMusicProviderTypeText
                   NOTIFY musicProviderTypeChanged)

public:
    static constexpr QLatin1StringView type{"music"};
    static constexpr QLatin1StringView showFullArtworkKey{"showFullArtwork"};
    static constexpr QLatin1StringView musicProviderTypeKey{"musicProviderType"};

    /// Both settings at their defaults; the Bool changes nothing.
    explicit MusicWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing, mistyped or unknown value takes its default.
    explicit MusicWidget(const Components& components, QObject* parent = nullptr);
    static const StoredProperties<MusicWidget>& storedProperties();

    Components components() const override;

    bool showFullArtwork() const { return m_showFullArtwork; }
    void setShowFullArtwork(bool show);
    MusicProviderType musicProviderType() const { return m_musicProviderType; }
    void setMusicProviderType(MusicProviderType provider);
    QString musicProviderTypeText() const { return toRaw(m_musicProviderType); }
    /// An unknown text changes nothing.
    void setMusicProviderTypeText(const QString& text);

    /// The shared player of the chosen application.
    MusicPlayer& player() const;
    /// Whether the chosen player can be read: fewer than three counted failures. Asking changes
    /// nothing: which players poll follows the views that show them.
    bool isAuthorized() const override;
    /// The prompt shows over a widget on the desktop whose player cannot be read; never over a
    /// preview.
    bool needsPermissionPrompt() const;

Q_SIGNALS:
    void showFullArtworkChanged();
    void musicProviderTypeChanged();

private:
    bool m_showFullArtwork = false;
    MusicProviderType m_musicProviderType = MusicProviderType::appleMusic;
};

} // namespace Brannox
