#pragma once

#include "Brannox/Emoji/Emoji.h"
#include "Brannox/Emoji/EmojiWidget.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// What the emoji widget's view lists: the catalogue's groups, the recents (newest first, at
/// most 16) and the favourites (oldest first), all in the widget's tone and filtered by the
/// search text. It reads the widget once, when it is given, and writes back only its two
/// symbol lists, always from the full lists, never the shown ones.
///
/// Stored symbols are matched to the catalogue with their tone set aside, so a symbol stored in
/// another tone is found and shown in the current one. A symbol the catalogue does not hold is
/// not shown but kept, and written back with the list. When the catalogue cannot be read, the
/// store never writes the lists.
class EmojiStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Set once: the catalogue is read and the stored lists resolved then.
    Q_PROPERTY(Brannox::EmojiWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY groupsChanged)
    // The group bar: one {type, title, icon} per group of `groups()`.
    Q_PROPERTY(QVariantList groupBar READ groupBar NOTIFY groupsChanged)

public:
    /// At most this many recents.
    static constexpr qsizetype recentLimit = 16;

    explicit EmojiStore(QObject* parent = nullptr);
    /// A store over the widget with the catalogue at `cataloguePath`.
    EmojiStore(EmojiWidget* widget, const QString& cataloguePath, QObject* parent = nullptr);
    ~EmojiStore() override;

    EmojiWidget* widget() const { return m_widget; }
    void setWidget(EmojiWidget* widget);
    /// Whether the catalogue was read.
    bool isLoaded() const { return m_isLoaded; }

    /// The recents, the favourites, then the system groups: the two lists always, also empty.
    QList<EmojiGroup> groups() const;
    const QList<EmojiGroup>& systemGroups() const { return m_systemGroups; }
    const EmojiGroup& favoriteGroup() const { return m_favoriteGroup; }
    const EmojiGroup& recentGroup() const { return m_recentGroup; }
    const QString& searchText() const { return m_searchText; }
    /// The full lists (unresolved stored symbols included).
    const EmojiGroup& allRecentGroup() const { return m_allRecentGroup; }
    const EmojiGroup& allFavoriteGroup() const { return m_allFavoriteGroup; }
    QVariantList groupBar() const;

    /// Lower-case substring of the symbol, description, a tag or an alias, no locale; groups
    /// without a match stay, empty. Only the empty text shows everything.
    Q_INVOKABLE void search(const QString& text);
    void updateSkinTone(SkinTone tone);
    Q_INVOKABLE void updateSkinTone(int raw);
    void addRecent(const Emoji& emoji);
    void addFavorite(const Emoji& emoji);
    /// Every favourite with the emoji's symbol.
    void removeFavorite(const Emoji& emoji);

    /// The shown emoji with this identity.
    std::optional<Emoji> emoji(const QUuid& id) const;
    /// Whether a shown favourite has this symbol (the cell's menu asks).
    Q_INVOKABLE bool isFavorite(const QString& symbol) const;
    /// The cell's copy: the symbol to the clipboard, then into the recents.
    Q_INVOKABLE void copy(const QString& id);
    /// The cell's menu: adds the emoji, or removes it when it is a favourite.
    Q_INVOKABLE void toggleFavorite(const QString& id);

    static QList<Emoji> filter(const QList<Emoji>& emojis, const QString& searchText);

Q_SIGNALS:
    void widgetChanged();
    /// After any change of the shown groups.
    void groupsChanged();

private:
    void load(const QString& cataloguePath);
    QList<Emoji> resolved(const QStringList& symbols) const;
    EmojiGroup shown(const EmojiGroup& all) const;
    void writeRecents();
    void writeFavorites();

    QPointer<EmojiWidget> m_widget;
    bool m_isLoaded = false;
    QList<EmojiGroup> m_systemGroups;
    EmojiGroup m_favoriteGroup{EmojiGroupType::favorites, {}};
    EmojiGroup m_recentGroup{EmojiGroupType::recent, {}};
    QString m_searchText;
    QList<EmojiGroup> m_allSystemGroups;
    EmojiGroup m_allRecentGroup{EmojiGroupType::recent, {}};
    EmojiGroup m_allFavoriteGroup{EmojiGroupType::favorites, {}};
};

} // namespace Brannox
