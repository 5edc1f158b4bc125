#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <optional>

namespace Brannox {

/// The persisted form of a record: text keys to JSON-compatible values (QString, double or
/// qint64, bool, QVariantList, nested QVariantMap). It converts to and from QJsonObject with
/// QJsonObject::fromVariantMap / toVariantMap.
using Components = QVariantMap;

/// A record that writes itself as components and is rebuilt from them. `fromComponents`
/// returns the record, or an optional one when a dictionary can fail to describe it.
template<typename T>
concept ComponentsRepresentable = requires(const T& value, const Components& components)
{
    {
        value.components()
        } -> std::convertible_to<Components>;
    T::fromComponents(components);
};

/// Both dictionaries' entries; on an equal key the receiver's value wins.
Components appending(const Components& receiver, const Components& other);

/// A copy with the key set to the value, or an unchanged copy for an absent value.
template<typename T>
Components appending(const Components& receiver, const QString& key, const std::optional<T>& value)
{
    Components result = receiver;
    if (value)
        result.insert(key, QVariant::fromValue(*value));
    return result;
}

/// A JSON boolean, or a number that is exactly 0 or 1.
std::optional<bool> componentBool(const QVariant& value);
/// Any number (not a boolean, not a text).
std::optional<double> componentDouble(const QVariant& value);
/// A text (not a number).
std::optional<QString> componentString(const QVariant& value);
/// A nested dictionary.
std::optional<Components> componentMap(const QVariant& value);

/// The enumeration case whose raw value is the text stored under the key, if any.
template<RawRepresentable E>
std::optional<E> rawRepresentable(const Components& components, const QString& key)
{
    if (const auto text = componentString(components.value(key)))
        return fromRaw<E>(*text);
    return std::nullopt;
}

template<RawRepresentable E>
E rawRepresentable(const Components& components, const QString& key, E defaultValue)
{
    return rawRepresentable<E>(components, key).value_or(defaultValue);
}

/// A point as "x" and "y".
Components pointComponents(QPointF point);
/// (x, y) only when both are numbers; (0, 0) otherwise.
QPointF pointFromComponents(const Components& components);

QJsonObject toJsonObject(const Components& components);
Components componentsFromJson(const QJsonObject& object);

} // namespace Brannox
