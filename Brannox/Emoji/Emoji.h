#pragma once

#include "Brannox/Emoji/SkinTone.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace Brannox {

/// One emoji as shown: its symbol (toned where it takes a tone), its catalogue texts, and a new
/// identity every time a value is made (loading, resolving, re-toning, copying into a list).
/// Equal when the identities are.
struct Emoji
{
    QUuid id = QUuid::createUuid();
    QString symbol;
    QString description;
    QStringList aliases;
    QStringList tags;
    /// Whether the symbol takes a tone (the tone test, asked once when the emoji is made).
    bool takesTone = false;
    /// False for a stored symbol the catalogue does not hold: kept in the full lists so that
    /// it is written back, never shown.
    bool isResolved = true;

    /// The same emoji with a new identity.
    Emoji copied() const;
    /// With the modifier behind the first scalar taken off and the tone put on, under a new
    /// identity; itself unchanged when it takes no tone or has no symbol.
    Emoji retoned(SkinTone tone) const;

    friend bool operator==(const Emoji& a, const Emoji& b) { return a.id == b.id; }
};

/// The groups of the emoji widget, in their order: the two lists of the user, then the
/// catalogue's groups.
enum class EmojiGroupType
{
    recent,
    favorites,
    smileysAndPeople,
    animalsAndNature,
    foodAndDrink,
    travelAndPlaces,
    activities,
    objects,
    symbols,
    flags
};

namespace EmojiGroupTypes {

const QList<EmojiGroupType>& allCases();
/// The case name, as its raw text.
QString rawValue(EmojiGroupType type);
std::optional<EmojiGroupType> fromRawValue(const QString& raw);
/// "Smileys & People" and so on: shown verbatim.
QString title(EmojiGroupType type);
/// The catalogue categories that feed the group, in order; none for recent and favorites.
QStringList categories(EmojiGroupType type);
/// The group bar's image resource.
QString iconName(EmojiGroupType type);

} // namespace EmojiGroupTypes

/// A group and its emoji in display order; equal when the types are.
struct EmojiGroup
{
    EmojiGroupType type = EmojiGroupType::recent;
    QList<Emoji> emojis;

    /// Every emoji that takes a tone re-toned (new identities); the others kept as they are.
    EmojiGroup applyingSkinTone(SkinTone tone) const;

    friend bool operator==(const EmojiGroup& a, const EmojiGroup& b) { return a.type == b.type; }
};

} // namespace Brannox
