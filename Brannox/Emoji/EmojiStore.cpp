/*
 * Keeps each list twice: full groups (the m_all members) resolved from the widget's stored symbols
 * against the catalogue, and shown groups filtered by the search text. load fills both once a
 * widget is present, search rebuilds the shown groups from the full ones, and a tone change
 * rewrites both. Recents and favourites edits update both copies, then write the full symbol lists
 * back to the widget, but only when a catalogue was read. The view reaches emojis by identity
 * string through copy and toggleFavorite, looked up among the shown groups.
 */
#include "Brannox/Emoji/EmojiStore.h"

#include "Brannox/Emoji/EmojiCatalogue.h"
#include "Brannox/Emoji/EmojiWidget.h"
#include "Brannox/Emoji/Pasteboard.h"

#include <QHash>

#include <algorithm>

namespace Brannox {

namespace {

// The stored form of a list: the symbols in order, unresolved ones included, so a symbol the
// catalogue lacks survives every write.
QStringList symbolsOf(const EmojiGroup& group)
{
    QStringList symbols;
    symbols.reserve(group.emojis.size());
    for (const Emoji& emoji : group.emojis)
        symbols.append(emoji.symbol);
    return symbols;
}

// `lowered` must already be lower-cased, while each field is lowered on every call: the text
// "HEART" becomes "heart" and matches a description "Red Heart".
bool matches(const Emoji& emoji, const QString& lowered)
{
    const auto contains = [&lowered](const QString& text) {
        return text.toLower().contains(lowered);
    };
    return contains(emoji.symbol) || contains(emoji.description) ||
           std::ranges::any_of(emoji.tags, contains) ||
           std::ranges::any_of(emoji.aliases, contains);
}

} // namespace

EmojiStore::EmojiStore(QObject* parent)
    : QObject(parent)
{}

// With a null widget, load returns at once and the store stays unloaded and empty.
EmojiStore::EmojiStore(EmojiWidget* widget, const QString& cataloguePath, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
{
    load(cataloguePath);
}

EmojiStore::~EmojiStore() = default;

void EmojiStore::setWidget(EmojiWidget* widget)
{
    // Only the first non-null widget is taken, so every list is resolved against one widget and
    // its catalogue.
    if (m_widget || !widget)
        return;
    m_widget = widget;
    load(EmojiCatalogue::resourcePath());
    Q_EMIT widgetChanged();
    Q_EMIT groupsChanged();
}

void EmojiStore::load(const QString& cataloguePath)
{
    if (!m_widget)
        return;
    // A catalogue that cannot be read shows nothing and is not logged.
    auto groups = EmojiCatalogue::load(cataloguePath, m_widget->skinTone());
    // Decides whether writeRecents and writeFavorites may ever write back.
    m_isLoaded = groups.has_value();
    m_allSystemGroups = groups.value_or(QList<EmojiGroup>());
    // The system groups start unfiltered; only recents and favourites pass through shown here.
    m_systemGroups = m_allSystemGroups;
    // Needs m_allSystemGroups set first: resolved looks symbols up there.
    m_allRecentGroup.emojis = resolved(m_widget->recentSymbols());
    m_recentGroup = shown(m_allRecentGroup);
    m_allFavoriteGroup.emojis = resolved(m_widget->favoriteSymbols());
    m_favoriteGroup = shown(m_allFavoriteGroup);
}

QList<Emoji> EmojiStore::resolved(const QStringList& symbols) const
{
    // The first emoji of each symbol, exactly and with the tone set aside.
    QHash<QString, const Emoji*> exact;
    // Only emojis that take a tone go in here, keyed by their untoned text, so a symbol stored in
    // another tone finds the catalogue's entry and comes back in the current tone.
    QHash<QString, const Emoji*> untoned;
    // The pointers address m_allSystemGroups and live only as long as this call.
    for (const EmojiGroup& group : m_allSystemGroups) {
        for (const Emoji& emoji : group.emojis) {
            // With duplicate symbols, the first group's entry wins.
            if (!exact.contains(emoji.symbol))
                exact.insert(emoji.symbol, &emoji);
            const QString key = SkinTones::removingSkinTone(emoji.symbol);
            if (emoji.takesTone && !untoned.contains(key))
                untoned.insert(key, &emoji);
        }
    }
    QList<Emoji> emojis;
    for (const QString& symbol : symbols) {
        const Emoji* found = exact.value(symbol);
        if (!found)
            found = untoned.value(SkinTones::removingSkinTone(symbol));
        if (found) {
            emojis.append(found->copied());
        } else {
            // Holds only the symbol: filter hides it, but symbolsOf still writes it back.
            Emoji kept;
            kept.symbol = symbol;
            kept.isResolved = false;
            emojis.append(kept);
        }
    }
    return emojis;
}

QList<Emoji> EmojiStore::filter(const QList<Emoji>& emojis, const QString& searchText)
{
    const QString lowered = searchText.toLower();
    QList<Emoji> kept;
    for (const Emoji& emoji : emojis) {
        // Unresolved entries are dropped even for the empty text; the empty text keeps every
        // resolved one.
        if (emoji.isResolved && (searchText.isEmpty() || matches(emoji, lowered)))
            kept.append(emoji);
    }
    return kept;
}

EmojiGroup EmojiStore::shown(const EmojiGroup& all) const
{
    // Keeps the type, so a group with no match stays in the list, empty.
    return {all.type, filter(all.emojis, m_searchText)};
}

QList<EmojiGroup> EmojiStore::groups() const
{
    // Recents and favourites come first even when empty, then the system groups.
    QList<EmojiGroup> list{m_recentGroup, m_favoriteGroup};
    list += m_systemGroups;
    return list;
}

QVariantList EmojiStore::groupBar() const
{
    QVariantList bar;
    for (const EmojiGroup& group : groups()) {
        bar.append(QVariantMap{{QStringLiteral("type"), EmojiGroupTypes::rawValue(group.type)},
                               {QStringLiteral("title"), EmojiGroupTypes::title(group.type)},
                               {QStringLiteral("icon"), EmojiGroupTypes::iconName(group.type)}});
    }
    return bar;
}

// Always rebuilds from the full lists, so widening a search brings back what a narrower one hid.
void EmojiStore::search(const QString& text)
{
    m_searchText = text;
    m_recentGroup = shown(m_allRecentGroup);
    m_favoriteGroup = shown(m_allFavoriteGroup);
    QList<EmojiGroup> groups;
    for (const EmojiGroup& group : m_allSystemGroups)
        groups.append(shown(group));
    m_systemGroups = groups;
    Q_EMIT groupsChanged();
}

void EmojiStore::updateSkinTone(SkinTone tone)
{
    m_recentGroup = m_recentGroup.applyingSkinTone(tone);
    m_favoriteGroup = m_favoriteGroup.applyingSkinTone(tone);
    for (EmojiGroup& group : m_systemGroups)
        group = group.applyingSkinTone(tone);
    // The full lists too: a later search or copy rebuilds the shown lists from them.
    m_allRecentGroup = m_allRecentGroup.applyingSkinTone(tone);
    m_allFavoriteGroup = m_allFavoriteGroup.applyingSkinTone(tone);
    for (EmojiGroup& group : m_allSystemGroups)
        group = group.applyingSkinTone(tone);
    Q_EMIT groupsChanged();
}

// A number outside 0 to 5 changes nothing and emits no signal.
void EmojiStore::updateSkinTone(int raw)
{
    if (const auto tone = SkinTones::fromRawValue(raw))
        updateSkinTone(*tone);
}

void EmojiStore::addRecent(const Emoji& emoji)
{
    const Emoji copy = emoji.copied();
    QList<Emoji>& recents = m_allRecentGroup.emojis;
    // Removing by symbol first moves a copied-again emoji to the front instead of listing it
    // twice.
    recents.removeIf([&copy](const Emoji& entry) { return entry.symbol == copy.symbol; });
    recents.prepend(copy);
    // The oldest fall off the end: a 17th recent leaves the first 16.
    if (recents.size() > recentLimit)
        recents.resize(recentLimit);
    // Rebuilt through shown so the current search still applies.
    m_recentGroup = shown(m_allRecentGroup);
    Q_EMIT groupsChanged();
    writeRecents();
}

// No duplicate check here; toggleFavorite calls this only when isFavorite finds no shown entry
// with the symbol.
void EmojiStore::addFavorite(const Emoji& emoji)
{
    const Emoji copy = emoji.copied();
    m_allFavoriteGroup.emojis.append(copy);
    m_favoriteGroup.emojis.append(copy);
    Q_EMIT groupsChanged();
    writeFavorites();
}

// Matches by symbol in both lists, so every copy with that symbol goes.
void EmojiStore::removeFavorite(const Emoji& emoji)
{
    const auto same = [&emoji](const Emoji& entry) { return entry.symbol == emoji.symbol; };
    m_allFavoriteGroup.emojis.removeIf(same);
    m_favoriteGroup.emojis.removeIf(same);
    Q_EMIT groupsChanged();
    writeFavorites();
}

void EmojiStore::writeRecents()
{
    // Lists resolved against no catalogue hold nothing to show: writing them would only risk
    // what the widget keeps.
    if (m_widget && m_isLoaded)
        m_widget->setRecentSymbols(symbolsOf(m_allRecentGroup));
}

void EmojiStore::writeFavorites()
{
    if (m_widget && m_isLoaded)
        m_widget->setFavoriteSymbols(symbolsOf(m_allFavoriteGroup));
}

// Looks only at shown groups, in the order of groups(), and returns the first match.
std::optional<Emoji> EmojiStore::emoji(const QUuid& id) const
{
    for (const EmojiGroup& group : groups()) {
        for (const Emoji& emoji : group.emojis) {
            if (emoji.id == id)
                return emoji;
        }
    }
    return std::nullopt;
}

bool EmojiStore::isFavorite(const QString& symbol) const
{
    return std::ranges::any_of(m_favoriteGroup.emojis,
                               [&symbol](const Emoji& emoji) { return emoji.symbol == symbol; });
}

void EmojiStore::copy(const QString& id)
{
    const auto found = emoji(QUuid::fromString(id));
    if (!found)
        return;
    // The clipboard comes first, then the recents, which also writes them to the widget.
    copyToPasteboard(found->symbol);
    addRecent(*found);
}

void EmojiStore::toggleFavorite(const QString& id)
{
    const auto found = emoji(QUuid::fromString(id));
    if (!found)
        return;
    if (isFavorite(found->symbol))
        removeFavorite(*found);
    else
        addFavorite(*found);
}

} // namespace Brannox
