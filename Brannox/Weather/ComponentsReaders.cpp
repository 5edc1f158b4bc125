/*
 * Reads text and text-list values out of a components dictionary without failing, falling back to
 * a default the caller passes. The optional readers tell a missing key (none) apart from a present
 * value of the wrong kind (the default). The plain readers fold both cases into the default. Every
 * list read goes through one helper that accepts either a native string list or a variant list
 * whose elements all read as text.
 */
#include "Brannox/Weather/ComponentsReaders.h"

namespace Brannox {

namespace {

std::optional<QStringList> stringList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    // A variant list counts only when componentString accepts every element. One element it
    // rejects makes the whole list unreadable, rather than being dropped while the rest are kept.
    for (const QVariant& element : value.toList()) {
        const auto text = componentString(element);
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    return texts;
}

} // namespace

QString valueString(const Components& components, const QString& key, const QString& defaultValue)
{
    return componentString(components.value(key)).value_or(defaultValue);
}

std::optional<QString> valueOptionalString(const Components& components, const QString& key,
                                           const std::optional<QString>& defaultValue)
{
    const auto found = components.constFind(key);
    if (found == components.constEnd())
        return std::nullopt;
    if (const auto text = componentString(*found))
        return text;
    return defaultValue;
}

std::optional<QStringList> valueOptionalStringArray(const Components& components,
                                                    const QString& key,
                                                    const std::optional<QStringList>& defaultValue)
{
    const auto found = components.constFind(key);
    if (found == components.constEnd())
        return std::nullopt;
    if (const auto texts = stringList(*found))
        return texts;
    return defaultValue;
}

QStringList valueStringArray(const Components& components, const QString& key,
                             const QStringList& defaultValue)
{
    return stringList(components.value(key)).value_or(defaultValue);
}

} // namespace Brannox
