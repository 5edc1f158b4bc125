/*
 * Sends D-Bus method calls synchronously and turns their replies into `DBusValue`s or error text.
 * Both `execute()` and `callMethod` build a message for the stored service, path and interface and
 * pass it to `send` with the object's timeout. `send` keeps only a true reply and routes error
 * replies through `check`, which logs them. `execute()` sends the fixed method; `callMethod` sends
 * any method and reports a reply without arguments as an empty optional.
 */
#include "Brannox/Platform/DBusMethodCall.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QDBusMessage>

namespace Brannox {

namespace {
const QString logFile = QStringLiteral("Brannox/DBusMethodCall");
}

std::expected<void, QString> check(const QDBusError& error)
{
    if (!error.isValid())
        return {};
    // The message wins over the name; only when both are empty does the text come from the error
    // type.
    if (!error.message().isEmpty()) {
        Sherlog::error(QStringLiteral("Error message ") + error.message(), logFile,
                       QStringLiteral("check(error:)"), __LINE__);
        return std::unexpected(QStringLiteral("Error: ") + error.message());
    }
    if (!error.name().isEmpty()) {
        Sherlog::error(QStringLiteral("Error code ") + error.name(), logFile,
                       QStringLiteral("check(error:)"), __LINE__);
        return std::unexpected(QStringLiteral("Error code: ") + error.name());
    }
    return std::unexpected(QDBusError::errorString(error.type()));
}

DBusMethodCall::DBusMethodCall(QDBusConnection bus, QString service, QString path,
                               QString interface)
    : DBusMethodCall(std::move(bus), std::move(service), std::move(path), std::move(interface), {})
{}

DBusMethodCall::DBusMethodCall(QDBusConnection bus, QString service, QString path,
                               QString interface, QString method, QVariantList arguments)
    : m_bus(std::move(bus))
    , m_service(std::move(service))
    , m_path(std::move(path))
    , m_interface(std::move(interface))
    , m_method(std::move(method))
    , m_arguments(std::move(arguments))
{}

namespace {

std::expected<QDBusMessage, QString> send(const QDBusConnection& bus, QDBusMessage call,
                                          int timeout)
{
    // `QDBus::Block` waits for the answer without running the event loop, for at most `timeout`
    // milliseconds.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeout);
    switch (reply.type()) {
    case QDBusMessage::ReplyMessage:
        return reply;
    case QDBusMessage::ErrorMessage:
        // An error reply normally yields a valid error, so `check` fails and its text is returned;
        // an error it accepts falls through to the fixed unknown-error text.
        if (const auto checked = check(QDBusError(reply)); !checked)
            return std::unexpected(checked.error());
        break;
    case QDBusMessage::InvalidMessage:
    case QDBusMessage::MethodCallMessage:
    case QDBusMessage::SignalMessage:
        break;
    }
    // Every other reply type, and an error reply that `check` lets through, ends here with the
    // fixed unknown-error text.
    return std::unexpected(QStringLiteral("Unknown error in Apple Script"));
}

} // namespace

std::expected<DBusValue, QString> DBusMethodCall::execute() const
{
    // An object built without a method has an empty `m_method`, so `execute()` fails here without
    // sending anything.
    if (m_method.isEmpty())
        return std::unexpected(QStringLiteral("Unknown error in Apple Script"));
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, m_interface, m_method);
    call.setArguments(m_arguments);
    const auto reply = send(m_bus, call, m_timeout);
    if (!reply)
        return std::unexpected(reply.error());
    return DBusValue::fromReply(*reply);
}

std::expected<std::optional<DBusValue>, QString>
DBusMethodCall::callMethod(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, m_interface, method);
    call.setArguments(arguments);
    const auto reply = send(m_bus, call, m_timeout);
    if (!reply)
        return std::unexpected(reply.error());
    // A method that returns nothing succeeds with an empty optional, whereas `execute()` hands
    // back the value `fromReply` makes for an empty reply.
    if (reply->arguments().isEmpty())
        return std::optional<DBusValue>();
    return DBusValue::fromReply(*reply);
}

} // namespace Brannox
