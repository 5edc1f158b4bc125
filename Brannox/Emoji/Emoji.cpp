/*
 * Makes emoji copies with new identities, re-tones them one by one or by group, and keeps one
 * table of the group types. Their case list, raw names, titles, catalogue categories and icon
 * names are all read from that table.
 */
#include "Brannox/Emoji/Emoji.h"

namespace Brannox {

Emoji Emoji::copied() const
{
    Emoji copy = *this;
    // Equality is by id, so the copy is a different emoji to any list that holds the original.
    copy.id = QUuid::createUuid();
    return copy;
}

Emoji Emoji::retoned(SkinTone tone) const
{
    if (symbol.isEmpty() || !takesTone)
        return *this;
    Emoji copy = copied();
    // Any tone already on is taken off first, so re-toning a toned symbol starts from its plain
    // form.
    copy.symbol = SkinTones::applyingSkinTone(SkinTones::removingSkinTone(symbol), tone);
    return copy;
}

EmojiGroup EmojiGroup::applyingSkinTone(SkinTone tone) const
{
    EmojiGroup group{type, {}};
    group.emojis.reserve(emojis.size());
    for (const Emoji& emoji : emojis)
        group.emojis.append(emoji.retoned(tone));
    return group;
}

namespace EmojiGroupTypes {

namespace {

struct GroupTypeRow
{
    EmojiGroupType type;
    const char* raw;
    const char* title;
    QStringList categories;
    const char* icon;
};

const QList<GroupTypeRow>& groupTypeRows()
{
    static const QList<GroupTypeRow> rows{
        {EmojiGroupType::recent, "recent", "Recent", {}, "recents"},
        {EmojiGroupType::favorites, "favorites", "Favorites", {}, "star"},
        {EmojiGroupType::smileysAndPeople,
         "smileysAndPeople",
         "Smileys & People",
         {QStringLiteral("Smileys & Emotion"), QStringLiteral("People & Body")},
         "faces"},
        {EmojiGroupType::animalsAndNature,
         "animalsAndNature",
         "Animals & Nature",
         {QStringLiteral("Animals & Nature")},
         "animals"},
        {EmojiGroupType::foodAndDrink,
         "foodAndDrink",
         "Food & Drink",
         {QStringLiteral("Food & Drink")},
         "food"},
        {EmojiGroupType::travelAndPlaces,
         "travelAndPlaces",
         "Travel & Places",
         {QStringLiteral("Travel & Places")},
         "travel"},
        {EmojiGroupType::activities,
         "activities",
         "Activities",
         {QStringLiteral("Activities")},
         "activities"},
        {EmojiGroupType::objects, "objects", "Objects", {QStringLiteral("Objects")}, "objects"},
        {EmojiGroupType::symbols, "symbols", "Symbols", {QStringLiteral("Symbols")}, "symbols"},
        {EmojiGroupType::flags, "flags", "Flags", {QStringLiteral("Flags")}, "flags"},
    };
    return rows;
}

const GroupTypeRow& rowOf(EmojiGroupType type)
{
    // Indexes by the enum value, so the rows must stay in the order of EmojiGroupType: row i must
    // be the case whose value is i.
    return groupTypeRows().at(int(type));
}

} // namespace

const QList<EmojiGroupType>& allCases()
{
    // Built once, in the table's order, which is also the order decode gives the groups.
    static const QList<EmojiGroupType> types = [] {
        QList<EmojiGroupType> list;
        for (const GroupTypeRow& row : groupTypeRows())
            list.append(row.type);
        return list;
    }();
    return types;
}

QString rawValue(EmojiGroupType type)
{
    return QString::fromLatin1(rowOf(type).raw);
}

std::optional<EmojiGroupType> fromRawValue(const QString& raw)
{
    for (const GroupTypeRow& row : groupTypeRows()) {
        // An exact, case-sensitive match on the case name; any other text, the empty text
        // included, gives nullopt.
        if (raw == QLatin1StringView(row.raw))
            return row.type;
    }
    return std::nullopt;
}

QString title(EmojiGroupType type)
{
    // Titles hold the ampersand and are read as UTF-8; the raw names and icon names are read as
    // Latin-1.
    return QString::fromUtf8(rowOf(type).title);
}

QStringList categories(EmojiGroupType type)
{
    return rowOf(type).categories;
}

QString iconName(EmojiGroupType type)
{
    return QString::fromLatin1(rowOf(type).icon);
}

} // namespace EmojiGroupTypes

} // namespace Brannox
