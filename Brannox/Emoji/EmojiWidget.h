#pragma once

#include "Brannox/Emoji/SkinTone.h"
#include "Brannox/Foundation/BaseWidget.h"

#include <QStringList>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The emoji widget: the chosen skin tone and the favourite and recently copied emoji texts,
/// kept under "skinTone" (the tone's number 0 to 5), "favoriteSymbols" (oldest first) and
/// "recentSymbols" (newest first, at most 16). The texts carry the tone they had when added.
/// Only the emoji store writes the two lists; the options write the tone.
class EmojiWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    // The tone's number; a number outside 0 to 5 is ignored.
    Q_PROPERTY(int skinTone READ skinToneValue WRITE setSkinToneValue NOTIFY skinToneChanged)
    Q_PROPERTY(QStringList favoriteSymbols READ favoriteSymbols NOTIFY favoriteSymbolsChanged)
    Q_PROPERTY(QStringList recentSymbols READ recentSymbols NOTIFY recentSymbolsChanged)

public:
    static constexpr QLatin1StringView type{"emoji"};
    static constexpr QLatin1StringView skinToneKey{"skinTone"};
    static constexpr QLatin1StringView favoriteSymbolsKey{"favoriteSymbols"};
    static constexpr QLatin1StringView recentSymbolsKey{"recentSymbols"};

    /// Yellow, no favourites, no recents; large for a gallery preview (true), which a widget
    /// added from the gallery copies.
    explicit EmojiWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a tone that is no whole number 0 to 5 is yellow, a list that is no array of
    /// texts is empty.
    explicit EmojiWidget(const Components& components, QObject* parent = nullptr);
    static const StoredProperties<EmojiWidget>& storedProperties();

    Components components() const override;

    SkinTone skinTone() const { return m_skinTone; }
    void setSkinTone(SkinTone tone);
    int skinToneValue() const { return SkinTones::rawValue(m_skinTone); }
    void setSkinToneValue(int raw);
    const QStringList& favoriteSymbols() const { return m_favoriteSymbols; }
    void setFavoriteSymbols(QStringList symbols);
    const QStringList& recentSymbols() const { return m_recentSymbols; }
    void setRecentSymbols(QStringList symbols);

Q_SIGNALS:
    void skinToneChanged();
    void favoriteSymbolsChanged();
    void recentSymbolsChanged();

private:
    SkinTone m_skinTone = SkinTone::yellow;
    QStringList m_favoriteSymbols;
    QStringList m_recentSymbols;
};

} // namespace Brannox
