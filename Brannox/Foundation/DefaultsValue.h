#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Brannox {

/// How a value of type T goes into the settings store and comes back. A stored number reads as
/// a Boolean only when it is 0 or 1, as an integer only when it is whole and in range, and as a
/// floating-point value always; texts, data and dates read only as themselves; arrays and
/// dictionaries convert element by element, and one element that does not convert fails the
/// whole read. Specialise it for types of your own.
template<typename T>
struct DefaultsValue;

namespace detail {

inline std::optional<double> storedNumber(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Bool:
        return stored.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(stored.toLongLong());
    case QMetaType::Double:
        return stored.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace detail

template<>
struct DefaultsValue<bool>
{
    static QVariant toStored(bool value) { return value; }
    static std::optional<bool> fromStored(const QVariant& stored)
    {
        if (stored.typeId() == QMetaType::Bool)
            return stored.toBool();
        const auto number = detail::storedNumber(stored);
        if (number && (*number == 0.0 || *number == 1.0))
            return *number == 1.0;
        return std::nullopt;
    }
};

template<std::integral T>
requires(!std::is_same_v<T, bool>) struct DefaultsValue<T>
{
    static QVariant toStored(T value) { return QVariant::fromValue(value); }
    static std::optional<T> fromStored(const QVariant& stored)
    {
        if (stored.typeId() == QMetaType::LongLong) {
            const qint64 value = stored.toLongLong();
            if (std::in_range<T>(value))
                return T(value);
            return std::nullopt;
        }
        const auto number = detail::storedNumber(stored);
        // 2^63 itself is not a qint64; the range test below would let it through.
        if (!number || std::trunc(*number) != *number || std::abs(*number) >= 0x1p63)
            return std::nullopt;
        const qint64 value = qint64(*number);
        if (!std::in_range<T>(value))
            return std::nullopt;
        return T(value);
    }
};

template<std::floating_point T>
struct DefaultsValue<T>
{
    static QVariant toStored(T value) { return double(value); }
    static std::optional<T> fromStored(const QVariant& stored)
    {
        const auto number = detail::storedNumber(stored);
        if (!number)
            return std::nullopt;
        return T(*number);
    }
};

template<typename T, QMetaType::Type kType>
struct DefaultsExactValue
{
    static QVariant toStored(const T& value) { return QVariant::fromValue(value); }
    static std::optional<T> fromStored(const QVariant& stored)
    {
        if (stored.typeId() != kType)
            return std::nullopt;
        return stored.value<T>();
    }
};

template<>
struct DefaultsValue<QString> : DefaultsExactValue<QString, QMetaType::QString>
{};
template<>
struct DefaultsValue<QByteArray> : DefaultsExactValue<QByteArray, QMetaType::QByteArray>
{};
template<>
struct DefaultsValue<QDateTime> : DefaultsExactValue<QDateTime, QMetaType::QDateTime>
{};

/// Any stored value, unconverted.
template<>
struct DefaultsValue<QVariant>
{
    static QVariant toStored(const QVariant& value) { return value; }
    static std::optional<QVariant> fromStored(const QVariant& stored) { return stored; }
};

template<typename T>
struct DefaultsValue<QList<T>>
{
    static QVariant toStored(const QList<T>& values)
    {
        QVariantList list;
        list.reserve(values.size());
        for (const T& value : values)
            list.append(DefaultsValue<T>::toStored(value));
        return list;
    }
    static std::optional<QList<T>> fromStored(const QVariant& stored)
    {
        if (stored.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<T> result;
        for (const QVariant& element : stored.toList()) {
            auto value = DefaultsValue<T>::fromStored(element);
            if (!value)
                return std::nullopt;
            result.append(std::move(*value));
        }
        return result;
    }
};

template<typename T>
struct DefaultsValue<QMap<QString, T>>
{
    static QVariant toStored(const QMap<QString, T>& values)
    {
        QVariantMap map;
        for (auto it = values.begin(); it != values.end(); ++it)
            map.insert(it.key(), DefaultsValue<T>::toStored(it.value()));
        return map;
    }
    static std::optional<QMap<QString, T>> fromStored(const QVariant& stored)
    {
        if (stored.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        QMap<QString, T> result;
        const QVariantMap map = stored.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto value = DefaultsValue<T>::fromStored(it.value());
            if (!value)
                return std::nullopt;
            result.insert(it.key(), std::move(*value));
        }
        return result;
    }
};

} // namespace Brannox
