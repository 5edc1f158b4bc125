#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

namespace Brannox {

/// Raw texts of an enumeration whose cases are numbered 0, 1, 2, ... in declaration order.
/// Specialise with `typeName` and `names` (one text per case, in case order).
template<typename E>
struct RawNames;

template<typename E>
concept RawRepresentable = requires
{
    RawNames<E>::typeName;
    RawNames<E>::names;
};

template<RawRepresentable E>
constexpr std::size_t caseCount()
{
    return RawNames<E>::names.size();
}

/// Every case in declaration order.
template<RawRepresentable E>
constexpr std::array<E, caseCount<E>()> allCases()
{
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

template<RawRepresentable E>
QString toRaw(E value)
{
    const std::u16string_view name = RawNames<E>::names[static_cast<std::size_t>(value)];
    return QString(reinterpret_cast<const QChar*>(name.data()), qsizetype(name.size()));
}

/// Exact, case-sensitive match against the raw texts.
template<RawRepresentable E>
std::optional<E> fromRaw(QStringView text)
{
    const auto& names = RawNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QStringView(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

/// Hashing follows the raw value, like equality.
template<RawRepresentable E>
size_t qHash(E value, size_t seed = 0)
{
    return ::qHash(toRaw(value), seed);
}

/// The JSON form: a single text equal to the raw value.
template<RawRepresentable E>
QJsonValue toJson(E value)
{
    return toRaw(value);
}

/// Reads the JSON form; anything but one of the raw texts is corrupted data.
template<RawRepresentable E>
std::expected<E, QString> fromJson(const QJsonValue& json)
{
    if (!json.isString())
        return std::unexpected(QStringLiteral("Expected to decode %1 from a String")
                                   .arg(QLatin1StringView(RawNames<E>::typeName)));
    if (auto value = fromRaw<E>(json.toString()))
        return *value;
    return std::unexpected(QStringLiteral("Cannot initialize %1 from invalid String value %2")
                               .arg(QLatin1StringView(RawNames<E>::typeName), json.toString()));
}

} // namespace Brannox
