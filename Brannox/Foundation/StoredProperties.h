#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace Brannox {

/// How a value of type T is kept under its key: `read` gives the value an entry holds, or none
/// when the entry is missing or of another type; `write` gives the entry, or an invalid QVariant
/// to leave the key out. A kind with a form of its own writes a struct with the same two
/// functions and names it in its table (`stored<Form>(...)`).
template<typename T>
struct StoredForm;

template<>
struct StoredForm<bool>
{
    static std::optional<bool> read(const QVariant& value) { return componentBool(value); }
    static QVariant write(bool value) { return value; }
};

/// Finite numbers only: JSON has no infinity, and a stored one is no value of ours.
template<>
struct StoredForm<double>
{
    static std::optional<double> read(const QVariant& value)
    {
        const auto number = componentDouble(value);
        if (number && std::isfinite(*number))
            return number;
        return std::nullopt;
    }
    static QVariant write(double value) { return value; }
};

template<>
struct StoredForm<QString>
{
    static std::optional<QString> read(const QVariant& value) { return componentString(value); }
    static QVariant write(const QString& value) { return value; }
};

/// An enumeration by its raw text.
template<RawRepresentable E>
struct StoredForm<E>
{
    static std::optional<E> read(const QVariant& value)
    {
        if (const auto text = componentString(value))
            return fromRaw<E>(*text);
        return std::nullopt;
    }
    static QVariant write(E value) { return toRaw(value); }
};

/// A record written as a nested dictionary (`components()` / `fromComponents()`).
template<typename R>
requires ComponentsRepresentable<R> &&(!RawRepresentable<R>)struct StoredForm<R>
{
    static std::optional<R> read(const QVariant& value)
    {
        const auto map = componentMap(value);
        if (!map)
            return std::nullopt;
        return R::fromComponents(*map);
    }
    static QVariant write(const R& value) { return value.components(); }
};

/// A list of numbers; one entry that is no number spoils the list.
template<>
struct StoredForm<QList<double>>
{
    static std::optional<QList<double>> read(const QVariant& value)
    {
        if (value.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QList<double> numbers;
        for (const QVariant& entry : value.toList()) {
            const auto number = StoredForm<double>::read(entry);
            if (!number)
                return std::nullopt;
            numbers.append(*number);
        }
        return numbers;
    }
    static QVariant write(const QList<double>& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const double number : value)
            list.append(number);
        return list;
    }
};

/// An optional value: the key is left out while there is none.
template<typename T>
struct StoredForm<std::optional<T>>
{
    static std::optional<std::optional<T>> read(const QVariant& value)
    {
        if (const auto present = StoredForm<T>::read(value))
            return std::optional<T>(*present);
        return std::nullopt;
    }
    static QVariant write(const std::optional<T>& value)
    {
        return value ? StoredForm<T>::write(*value) : QVariant();
    }
};

/// A moment as seconds since 1970 (a number, fractions kept to the millisecond). Moments beyond
/// about 300,000 years either way are refused: their milliseconds would overflow.
struct SecondsSince1970
{
    static std::optional<QDateTime> read(const QVariant& value)
    {
        const auto seconds = componentDouble(value);
        if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) >= 1e13)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)),
                                              QTimeZone::utc());
    }
    static QVariant write(const QDateTime& value)
    {
        return double(value.toMSecsSinceEpoch()) / 1000.0;
    }
};

/// An optional moment in `SecondsSince1970`.
struct OptionalSecondsSince1970
{
    static std::optional<std::optional<QDateTime>> read(const QVariant& value)
    {
        if (const auto date = SecondsSince1970::read(value))
            return std::optional<QDateTime>(*date);
        return std::nullopt;
    }
    static QVariant write(const std::optional<QDateTime>& value)
    {
        return value ? SecondsSince1970::write(*value) : QVariant();
    }
};

/// One stored property of a kind: its key, how its member is read from an entry (its default
/// when the entry is missing, mistyped or refused by the check), set to its default, and
/// written. Made by `stored()`.
template<typename Kind>
struct StoredProperty
{
    QString key;
    std::function<void(Kind&, const QVariant&)> read;
    std::function<void(Kind&)> reset;
    /// Invalid to leave the key out.
    std::function<QVariant(const Kind&)> write;
};

/// For `stored()`'s check argument: every value of the right type is taken.
inline constexpr std::nullptr_t anyValue = nullptr;

/// One row of a kind's table: the key, the member it is kept in, and the default (a value, a
/// function, or a function of the kind, which sees the entries read before it). The optional
/// check is a small named function that sees a read value: `bool(const T&)` keeps it or takes
/// the default, `std::optional<T>(const T&)` may also mend it. `written`, when given, is what
/// is written instead of the member (a running time, say). `Form` is the stored form,
/// `StoredForm<T>` unless the kind names another.
template<typename Form = void, typename Kind, typename T, typename Default,
         typename Check = std::nullptr_t, typename Written = std::nullptr_t>
StoredProperty<Kind> stored(QLatin1StringView key, T Kind::*member, Default fallback,
                            Check check = anyValue, Written written = nullptr)
{
    using F = std::conditional_t<std::is_void_v<Form>, StoredForm<T>, Form>;
    const auto defaultFor = [fallback](const Kind& kind) -> T {
        if constexpr (std::is_invocable_v<const Default&, const Kind&>)
            return std::invoke(fallback, kind);
        else if constexpr (std::is_invocable_v<const Default&>)
            return std::invoke(fallback);
        else
            return T(fallback);
    };
    StoredProperty<Kind> property;
    property.key = key;
    property.read = [member, defaultFor, check](Kind& kind, const QVariant& entry) {
        std::optional<T> value = F::read(entry);
        if constexpr (!std::is_null_pointer_v<Check>) {
            if (value) {
                using Answer = std::invoke_result_t<const Check&, const T&>;
                if constexpr (std::is_same_v<Answer, bool>) {
                    if (!std::invoke(check, std::as_const(*value)))
                        value.reset();
                } else {
                    value = std::invoke(check, std::as_const(*value));
                }
            }
        }
        kind.*member = value ? std::move(*value) : defaultFor(kind);
    };
    property.reset = [member, defaultFor](Kind& kind) { kind.*member = defaultFor(kind); };
    property.write = [member, written](const Kind& kind) -> QVariant {
        if constexpr (std::is_null_pointer_v<Written>)
            return F::write(kind.*member);
        else
            return F::write(std::invoke(written, kind));
    };
    return property;
}

/// A kind's stored properties, one row each, read and written in table order. What the kind's
/// `Kind(const Components&)` reads, what `Kind(bool)` starts from, and what `components()`
/// adds to the window's keys; the `WidgetKind` row lists its keys.
template<typename Kind>
class StoredProperties
{
public:
    StoredProperties(std::initializer_list<StoredProperty<Kind>> properties)
        : m_properties(properties)
    {}

    /// Every member from its entry, or its default.
    void read(Kind& kind, const Components& components) const
    {
        for (const StoredProperty<Kind>& property : m_properties)
            property.read(kind, components.value(property.key));
    }
    void setDefaults(Kind& kind) const
    {
        for (const StoredProperty<Kind>& property : m_properties)
            property.reset(kind);
    }
    /// The kind's own entries (not the window's).
    Components components(const Kind& kind) const
    {
        Components entries;
        for (const StoredProperty<Kind>& property : m_properties) {
            QVariant value = property.write(kind);
            if (value.isValid())
                entries.insert(property.key, std::move(value));
        }
        return entries;
    }
    QStringList keys() const
    {
        QStringList keys;
        for (const StoredProperty<Kind>& property : m_properties)
            keys.append(property.key);
        return keys;
    }

private:
    QList<StoredProperty<Kind>> m_properties;
};

} // namespace Brannox
