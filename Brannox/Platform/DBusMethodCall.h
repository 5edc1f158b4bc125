#pragma once

#include "Brannox/Platform/DBusValue.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include <concepts>
#include <expected>
#include <limits>
#include <optional>
#include <type_traits>

namespace Brannox {

/// Hands an error reply's text on: nothing for no error; otherwise the error is logged and its
/// text returned ("Error: " and the message, or "Error code: " and the error's name when it has
/// no message).
std::expected<void, QString> check(const QDBusError& error);

/// Talks to another program by calling its methods on D-Bus: how the music players drive the
/// player applications. One object addresses one interface of one peer. A call is
/// synchronous, bounded by `timeout()`. Nothing is ever built from text into code: the peer, the
/// method and each argument are separate, typed values.
class DBusMethodCall
{
public:
    /// The peer and interface that every call of this object goes to.
    DBusMethodCall(QDBusConnection bus, QString service, QString path, QString interface);
    /// The same, with one fixed call - a method and its arguments - that `execute()` sends.
    DBusMethodCall(QDBusConnection bus, QString service, QString path, QString interface,
                   QString method, QVariantList arguments = {});

    /// Sends the fixed call. Its error reply becomes the error text (see `check`); a call that
    /// got no answer at all gives "Unknown error in Apple Script".
    std::expected<DBusValue, QString> execute() const;

    /// Calls `method` with the parameters in their order, each converted by the rules of
    /// `parameter()`; a parameter that converts to nothing is left out. The result is the reply's
    /// first value, none for a method that returns nothing.
    template<typename... Parameters>
    std::expected<std::optional<DBusValue>, QString> execute(const QString& method,
                                                             const Parameters&... parameters) const
    {
        QVariantList arguments;
        (appendParameter(arguments, parameter(parameters)), ...);
        return callMethod(method, arguments);
    }
    /// `execute(method, ...)` with arguments already converted.
    std::expected<std::optional<DBusValue>, QString>
    callMethod(const QString& method, const QVariantList& arguments) const;

    /// D-Bus argument for one method parameter, the first matching rule winning: a text is a
    /// string ("s"); a Boolean a boolean ("b"); a signed integer of up to 32 bits a 32-bit integer
    /// ("i"); a 64-bit signed integer a 64-bit integer ("x"), because a D-Bus method's signature
    /// fixes the width; an object path ("o") or a variant ("v") stays what it is; an enumeration
    /// with a raw value (found through `toRaw`) its raw value, by these same rules. Anything else
    /// - floating-point numbers, dates, lists - converts to nothing.
    template<typename T>
    static std::optional<QVariant> parameter(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, QString> && !std::is_arithmetic_v<T>)
            return QVariant(QString(value));
        else if constexpr (std::same_as<T, bool>)
            return QVariant(value);
        else if constexpr (std::signed_integral<T> && sizeof(T) <= 4)
            return QVariant(qint32(value));
        else if constexpr (std::signed_integral<T> && sizeof(T) == 8)
            return QVariant(qint64(value));
        else if constexpr (std::same_as<T, QDBusObjectPath> || std::same_as<T, QDBusVariant>)
            return QVariant::fromValue(value);
        else if constexpr (std::is_enum_v<T> && requires { toRaw(value); })
            return parameter(unwrapRaw(toRaw(value)));
        else
            return std::nullopt;
    }

    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    static constexpr int defaultTimeout = 2000;

private:
    template<typename R>
    static const auto& unwrapRaw(const std::optional<R>& raw)
    {
        static const R none{};
        return raw ? *raw : none;
    }
    template<typename R>
    static const R& unwrapRaw(const R& raw)
    {
        return raw;
    }
    static void appendParameter(QVariantList& arguments, std::optional<QVariant> argument)
    {
        if (argument)
            arguments.append(std::move(*argument));
    }

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
    QString m_method;
    QVariantList m_arguments;
    int m_timeout = defaultTimeout;
};

} // namespace Brannox
