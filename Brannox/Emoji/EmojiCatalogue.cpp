/*
 * Reads the emoji catalogue from a JSON file or from bytes into emoji groups. Each record is
 * checked for its five keys and their types, and any failure ends the whole decode with an error
 * naming the record's index and key. The records are then bucketed by category, made into emoji
 * toned with the requested skin tone, and gathered into groups in the order of the group type
 * table. load caches the built-in resource's decoding per tone behind a mutex and gives each
 * caller fresh identities.
 */
#include "Brannox/Emoji/EmojiCatalogue.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QUuid>

namespace Brannox::EmojiCatalogue {

namespace {

struct CatalogueRecord
{
    QString emoji;
    QString description;
    QString category;
    QStringList aliases;
    QStringList tags;
};

std::optional<QString> catalogueText(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> catalogueTexts(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    // One element that is not a text rejects the whole array, not just that element.
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

std::expected<CatalogueRecord, Error> decodeRecord(const QJsonValue& value, qsizetype index)
{
    const auto fail = [index](const char* key) {
        // The index is the record's position in the array, counted from 0: a third record with a
        // numeric "tags" reports record 2 and "tags".
        return std::unexpected(Error{QStringLiteral("Emoji record %1: \"%2\" is missing or not "
                                                    "of its type")
                                         .arg(index)
                                         .arg(QLatin1StringView(key))});
    };
    if (!value.isObject())
        return std::unexpected(Error{QStringLiteral("Emoji record %1 is no object").arg(index)});
    const QJsonObject object = value.toObject();
    CatalogueRecord record;
    // The keys are checked in this order, so only the first bad one is reported.
    if (const auto text = catalogueText(object, QLatin1StringView("emoji")))
        record.emoji = *text;
    else
        return fail("emoji");
    if (const auto text = catalogueText(object, QLatin1StringView("description")))
        record.description = *text;
    else
        return fail("description");
    if (const auto text = catalogueText(object, QLatin1StringView("category")))
        record.category = *text;
    else
        return fail("category");
    if (const auto texts = catalogueTexts(object, QLatin1StringView("aliases")))
        record.aliases = *texts;
    else
        return fail("aliases");
    if (const auto texts = catalogueTexts(object, QLatin1StringView("tags")))
        record.tags = *texts;
    else
        return fail("tags");
    return record;
}

Emoji emojiOf(const CatalogueRecord& record, SkinTone tone)
{
    Emoji emoji;
    emoji.symbol = record.emoji;
    emoji.description = record.description;
    emoji.aliases = record.aliases;
    emoji.tags = record.tags;
    // The tone test runs once here, on the untoned symbol; an empty symbol never takes a tone.
    emoji.takesTone = !record.emoji.isEmpty() && SkinTones::acceptsSkinTone(record.emoji);
    if (emoji.takesTone)
        emoji.symbol = SkinTones::applyingSkinTone(record.emoji, tone);
    return emoji;
}

} // namespace

QString resourcePath()
{
    return QStringLiteral(":/qt/qml/Brannox/Emoji/emojis.json");
}

namespace {

std::expected<QList<EmojiGroup>, Error> decode(const QByteArray& json, SkinTone tone,
                                               bool cachedTones);

std::expected<QList<EmojiGroup>, Error> read(const QString& path, SkinTone tone,
                                             bool cachedTones = false)
{
    QFile file(path);
    // Checked before opening, so that a missing file gets its own message rather than the open
    // error.
    if (!file.exists())
        return std::unexpected(Error{QStringLiteral("No emojis resource found")});
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Error{file.errorString()});
    const QByteArray data = file.readAll();
    // readAll returns no error itself, so the device is asked after it.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(Error{file.errorString()});
    return decode(data, tone, cachedTones);
}

} // namespace

std::expected<QList<EmojiGroup>, Error> load(const QString& path, SkinTone tone)
{
    // Any other path is read and decoded again on every call, with no cache and no stored tone
    // answers.
    if (path != resourcePath())
        return read(path, tone);
    // The built-in catalogue never changes: every widget's store shares one decoding per tone
    // (its texts), and gets emoji of identities of its own.
    static QMutex mutex;
    static QHash<int, QList<EmojiGroup>> decoded;
    QList<EmojiGroup> groups;
    {
        // The lock is held across the read, so a second caller asking for a tone that is being
        // decoded waits and then finds it cached.
        const QMutexLocker locker(&mutex);
        auto found = decoded.constFind(SkinTones::rawValue(tone));
        if (found == decoded.cend()) {
            // The tone check measures every emoji in the colour font: its answers are kept in
            // the cache folder for the next start.
            auto fresh = read(path, tone, true);
            if (!fresh)
                return fresh;
            found = decoded.insert(SkinTones::rawValue(tone), *std::move(fresh));
        }
        groups = *found;
    }
    // Every emoji gets a new id, because equality is by id and two loads must not hold equal
    // emoji.
    for (EmojiGroup& group : groups) {
        for (Emoji& emoji : group.emojis)
            emoji.id = QUuid::createUuid();
    }
    return groups;
}

std::expected<QList<EmojiGroup>, Error> decode(const QByteArray& json, SkinTone tone)
{
    // The public decode never touches the tone answer cache.
    return decode(json, tone, false);
}

namespace {

std::expected<QList<EmojiGroup>, Error> decode(const QByteArray& json, SkinTone tone,
                                               bool cachedTones)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(Error{parseError.errorString()});
    if (!document.isArray())
        return std::unexpected(Error{QStringLiteral("The emoji catalogue is no array")});

    QList<CatalogueRecord> decoded;
    const QJsonArray records = document.array();
    decoded.reserve(records.size());
    for (qsizetype index = 0; index < records.size(); ++index) {
        auto record = decodeRecord(records.at(index), index);
        if (!record)
            return std::unexpected(record.error());
        decoded.append(*std::move(record));
    }
    if (cachedTones) {
        QStringList texts;
        texts.reserve(decoded.size());
        for (const CatalogueRecord& record : std::as_const(decoded))
            texts.append(record.emoji);
        (void)SkinTones::prepareToneAnswers(texts, SkinTones::toneCacheFile());
    }
    QHash<QString, QList<Emoji>> byCategory;
    for (const CatalogueRecord& record : std::as_const(decoded))
        byCategory[record.category].append(emojiOf(record, tone));

    QList<EmojiGroup> groups;
    for (const EmojiGroupType type : EmojiGroupTypes::allCases()) {
        EmojiGroup group{type, {}};
        // A group joins its categories in table order: smileys and people take every "Smileys &
        // Emotion" emoji, then every "People & Body" one.
        for (const QString& category : EmojiGroupTypes::categories(type))
            group.emojis += byCategory.value(category);
        // Recent and favorites list no categories, so they are always dropped here, as is any
        // group whose categories no record names.
        if (!group.emojis.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

} // namespace

} // namespace Brannox::EmojiCatalogue
