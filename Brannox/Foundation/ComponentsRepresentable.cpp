/*
 * Reads typed values out of QVariantMap records with strict type checks, so a text never becomes a
 * number and a number never becomes a text. Points and JSON objects are converted through the same
 * maps.
 */
#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <cmath>

namespace Brannox {

namespace {

// Only integer and floating-point types count. Bool is excluded, so componentDouble gives nothing
// for true.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

Components appending(const Components& receiver, const Components& other)
{
    Components result = other;
    // Inserting the receiver last lets its values replace those of other: {a:1} appending {a:2,
    // b:3} gives {a:1, b:3}.
    result.insert(receiver);
    return result;
}

std::optional<bool> componentBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // JSON has no integers: 1.0 is the number 1, 1.5 is no boolean.
    if (isNumber(value)) {
        const double number = value.toDouble();
        // A 0 or 1 of any numeric type maps to false or true; 2 or 0.5 falls through to nullopt.
        if (number == 0.0)
            return false;
        if (number == 1.0)
            return true;
    }
    return std::nullopt;
}

std::optional<double> componentDouble(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble();
    return std::nullopt;
}

std::optional<QString> componentString(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

std::optional<Components> componentMap(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

Components pointComponents(QPointF point)
{
    return {{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}};
}

QPointF pointFromComponents(const Components& components)
{
    const auto x = componentDouble(components.value(QStringLiteral("x")));
    const auto y = componentDouble(components.value(QStringLiteral("y")));
    // A missing or textual coordinate, such as y given as "3", yields the point (0, 0).
    if (!x || !y)
        return {};
    return {*x, *y};
}

QJsonObject toJsonObject(const Components& components)
{
    return QJsonObject::fromVariantMap(components);
}

Components componentsFromJson(const QJsonObject& object)
{
    return object.toVariantMap();
}

} // namespace Brannox
