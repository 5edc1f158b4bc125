/*
 * Turns settings values into compact JSON bytes and back. Each JsonCoding specialisation maps one
 * type to and from a QJsonValue with encode and decode, both answering std::expected with a
 * CodingError on failure. JsonCodingBase adds encodeData and decodeData, which pass that value
 * through writeFragment and parseFragment so a bare number, text or null is stored without an
 * enclosing array. Containers and optionals call the coding of their element type, so one failing
 * element fails the whole value and its error is passed up unchanged.
 */
#pragma once

#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <concepts>
#include <expected>
#include <limits>
#include <optional>
#include <type_traits>

namespace Brannox {

/// Why a value could not be encoded to or decoded from JSON; `text` says it for people.
using CodingError = Error;

/// Seconds between 1970-01-01 and the reference date 2001-01-01 00:00:00 UTC of stored dates.
inline constexpr double kReferenceDateOffset = 978307200.0;

/// JSON coding of settings values: compact text, dates as seconds since 1 January 2001 (a
/// number), data as Base64 text, optionals as null. Builtins cover bool, integers, floating
/// point, QString, QByteArray, QDateTime, QList (so QStringList), QMap<QString, T> and
/// std::optional; a type of its own provides `toJson() const` (a QJsonValue or QJsonObject) and
/// `static fromJson(const QJsonValue&)` answering std::optional<T> or std::expected<T, E> (E a
/// QString or CodingError), or specialises this.
template<typename T>
struct JsonCoding;

namespace detail {

// True only for std::optional<T>, through the partial specialisation below, and false for every
// other type.
template<typename T>
inline constexpr bool kIsOptional = false;
template<typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// Met by a type whose toJson() converts to QJsonValue and whose static fromJson answers something
// that tests as bool and dereferences to T, as both std::optional and std::expected do.
template<typename T>
concept SelfCoding = requires(const T& value, const QJsonValue& json)
{
    {
        value.toJson()
        } -> std::convertible_to<QJsonValue>;
    {
        *T::fromJson(json)
        } -> std::convertible_to<T>;
    {bool(T::fromJson(json))};
};

// fromJson may answer with std::optional, or std::expected with a text or CodingError.
template<typename Result>
CodingError decodingError(const Result& result)
{
    // Picks the error by the result's shape. An error with a text member, such as a CodingError,
    // is passed on as is; one convertible to QString becomes the text; anything else, such as an
    // empty std::optional, gets a generic message.
    if constexpr (requires { result.error().text; })
        return result.error();
    else if constexpr (requires { QString(result.error()); })
        return CodingError{result.error()};
    else
        return CodingError{QStringLiteral("The value is not in the expected form")};
}

inline std::expected<QJsonValue, CodingError> parseFragment(const QByteArray& data)
{
    // QJsonDocument reads only objects and arrays; a top-level number or text goes inside one.
    QJsonParseError error{};
    // For data "42" the parser sees "[42]" and returns the single element 42. Empty data gives
    // "[]" and "1,2" gives two elements, so both fail the size test.
    const QJsonDocument document = QJsonDocument::fromJson("[" + data + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1) {
        return std::unexpected(CodingError{QStringLiteral("The data is not valid JSON")});
    }
    return document.array().at(0);
}

// Writes compact JSON with no surrounding document, the inverse of parseFragment.
inline QByteArray writeFragment(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar is wrapped in an array and the brackets are cut off: 42 becomes "[42]" and then
    // "42", and null becomes "null".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// For example, mismatch("a boolean") gives the text "Expected a boolean".
inline CodingError mismatch(const char* expected)
{
    return CodingError{QStringLiteral("Expected %1").arg(QLatin1String(expected))};
}

} // namespace detail

// Adds the byte-level calls to each specialisation, which must provide static encode and decode; a
// failure at either stage is returned unchanged.
template<typename T>
struct JsonCodingBase
{
    static std::expected<QByteArray, CodingError> encodeData(const T& value)
    {
        auto json = JsonCoding<T>::encode(value);
        if (!json)
            return std::unexpected(json.error());
        return detail::writeFragment(*json);
    }
    static std::expected<T, CodingError> decodeData(const QByteArray& data)
    {
        auto json = detail::parseFragment(data);
        if (!json)
            return std::unexpected(json.error());
        return JsonCoding<T>::decode(*json);
    }
};

template<>
struct JsonCoding<bool> : JsonCodingBase<bool>
{
    static std::expected<QJsonValue, CodingError> encode(bool value) { return QJsonValue(value); }
    static std::expected<bool, CodingError> decode(const QJsonValue& json)
    {
        // Unlike DefaultsValue<bool>, the numbers 0 and 1 are refused here; only JSON true and
        // false decode.
        if (!json.isBool())
            return std::unexpected(detail::mismatch("a boolean"));
        return json.toBool();
    }
};

template<std::integral T>
requires(!std::is_same_v<T, bool>) struct JsonCoding<T> : JsonCodingBase<T>
{
    static std::expected<QJsonValue, CodingError> encode(T value)
    {
        // Only unsigned types as wide as qint64 can exceed its maximum. 2^63 would turn negative
        // in the cast below, so anything above the qint64 maximum is refused.
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (value > T(std::numeric_limits<qint64>::max()))
                return std::unexpected(CodingError{QStringLiteral("Integer out of range")});
        }
        return QJsonValue(qint64(value));
    }
    static std::expected<T, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isDouble())
            return std::unexpected(detail::mismatch("an integer"));
        // toInteger answers the sentinel when the number has a fraction, such as 2.5, or lies
        // outside qint64. The range test then refuses values that do not fit T, such as 300 for a
        // qint8.
        constexpr qint64 kNone = std::numeric_limits<qint64>::min();
        const qint64 exact = json.toInteger(kNone);
        if (exact == kNone || !std::in_range<T>(exact))
            return std::unexpected(detail::mismatch("an integer in range"));
        return T(exact);
    }
};

template<std::floating_point T>
struct JsonCoding<T> : JsonCodingBase<T>
{
    static std::expected<QJsonValue, CodingError> encode(T value)
    {
        // JSON has no form for NaN or infinity, so those are refused rather than written.
        if (!std::isfinite(value))
            return std::unexpected(
                CodingError{QStringLiteral("Cannot encode %1 in JSON").arg(value)});
        return QJsonValue(double(value));
    }
    static std::expected<T, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isDouble())
            return std::unexpected(detail::mismatch("a number"));
        return T(json.toDouble());
    }
};

template<>
struct JsonCoding<QString> : JsonCodingBase<QString>
{
    static std::expected<QJsonValue, CodingError> encode(const QString& value)
    {
        return QJsonValue(value);
    }
    static std::expected<QString, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isString())
            return std::unexpected(detail::mismatch("a string"));
        return json.toString();
    }
};

template<>
struct JsonCoding<QByteArray> : JsonCodingBase<QByteArray>
{
    static std::expected<QJsonValue, CodingError> encode(const QByteArray& value)
    {
        // Base64 output is ASCII, so the Latin-1 conversion keeps it exact.
        return QJsonValue(QString::fromLatin1(value.toBase64()));
    }
    static std::expected<QByteArray, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isString())
            return std::unexpected(detail::mismatch("Base64 text"));
        // With AbortOnBase64DecodingErrors, text with characters outside the Base64 alphabet fails
        // instead of having them skipped.
        auto result = QByteArray::fromBase64Encoding(json.toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return std::unexpected(detail::mismatch("Base64 text"));
        return *result;
    }
};

template<>
struct JsonCoding<QDateTime> : JsonCodingBase<QDateTime>
{
    static std::expected<QJsonValue, CodingError> encode(const QDateTime& value)
    {
        if (!value.isValid())
            return std::unexpected(CodingError{QStringLiteral("Cannot encode an invalid date")});
        // Milliseconds become seconds, then the offset moves the origin: one minute after the
        // reference date gives 60, and an earlier date gives a negative number.
        return QJsonValue(double(value.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset);
    }
    static std::expected<QDateTime, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isDouble())
            return std::unexpected(detail::mismatch("a date as a number"));
        // This is the inverse of encode: 0 gives 978307200000 ms, which is the reference date.
        const double ms = (json.toDouble() + kReferenceDateOffset) * 1000.0;
        // The bound keeps non-finite and huge inputs away from the qint64 conversion; 8.64e18 ms
        // lies below the qint64 maximum of about 9.22e18.
        if (!std::isfinite(ms) || std::abs(ms) > 8.64e18)
            return std::unexpected(detail::mismatch("a date in range"));
        // Rounds to the nearest millisecond and answers a UTC date, whatever zone the encoded date
        // had.
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms)), Qt::UTC);
    }
};

template<>
struct JsonCoding<QJsonValue> : JsonCodingBase<QJsonValue>
{
    static std::expected<QJsonValue, CodingError> encode(const QJsonValue& value) { return value; }
    static std::expected<QJsonValue, CodingError> decode(const QJsonValue& json) { return json; }
};

template<typename T>
struct JsonCoding<std::optional<T>> : JsonCodingBase<std::optional<T>>
{
    static std::expected<QJsonValue, CodingError> encode(const std::optional<T>& value)
    {
        if (!value)
            return QJsonValue(QJsonValue::Null);
        return JsonCoding<T>::encode(*value);
    }
    static std::expected<std::optional<T>, CodingError> decode(const QJsonValue& json)
    {
        // Null always means empty, so a T whose own encoding is null, such as a null QJsonValue,
        // comes back as an empty optional.
        if (json.isNull())
            return std::optional<T>();
        auto value = JsonCoding<T>::decode(json);
        if (!value)
            return std::unexpected(value.error());
        return std::optional<T>(std::move(*value));
    }
};

template<typename T>
struct JsonCoding<QList<T>> : JsonCodingBase<QList<T>>
{
    static std::expected<QJsonValue, CodingError> encode(const QList<T>& values)
    {
        QJsonArray array;
        for (const T& value : values) {
            auto json = JsonCoding<T>::encode(value);
            // The first element that fails ends the encoding with its error, and no partial array
            // is returned.
            if (!json)
                return std::unexpected(json.error());
            array.append(*json);
        }
        return QJsonValue(array);
    }
    static std::expected<QList<T>, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isArray())
            return std::unexpected(detail::mismatch("an array"));
        QList<T> result;
        for (const QJsonValue& element : json.toArray()) {
            auto value = JsonCoding<T>::decode(element);
            if (!value)
                return std::unexpected(value.error());
            result.append(std::move(*value));
        }
        return result;
    }
};

template<typename T>
struct JsonCoding<QMap<QString, T>> : JsonCodingBase<QMap<QString, T>>
{
    static std::expected<QJsonValue, CodingError> encode(const QMap<QString, T>& values)
    {
        QJsonObject object;
        for (auto it = values.begin(); it != values.end(); ++it) {
            auto json = JsonCoding<T>::encode(it.value());
            if (!json)
                return std::unexpected(json.error());
            // Keys are copied as they are; each value goes through its own coding, and the first
            // failure ends the encoding.
            object.insert(it.key(), *json);
        }
        return QJsonValue(object);
    }
    static std::expected<QMap<QString, T>, CodingError> decode(const QJsonValue& json)
    {
        if (!json.isObject())
            return std::unexpected(detail::mismatch("an object"));
        QMap<QString, T> result;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Each JSON key becomes one map entry; a value that fails to decode fails the whole
            // map.
            auto value = JsonCoding<T>::decode(it.value());
            if (!value)
                return std::unexpected(value.error());
            result.insert(it.key(), std::move(*value));
        }
        return result;
    }
};

// Used for any type meeting SelfCoding; a QJsonObject returned by toJson converts to QJsonValue on
// return.
template<detail::SelfCoding T>
struct JsonCoding<T> : JsonCodingBase<T>
{
    static std::expected<QJsonValue, CodingError> encode(const T& value) { return value.toJson(); }
    static std::expected<T, CodingError> decode(const QJsonValue& json)
    {
        return T::fromJson(json);
    }
};

} // namespace Brannox
