#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

class QDBusMessage;

namespace Brannox {

/// The value a call through `DBusMethodCall` gave back: the first output argument of the reply,
/// unpacked from D-Bus variants, arrays and dictionaries. Read it through the typed views; a
/// reply without a value reads as no text, false, 0 and empty bytes.
class DBusValue
{
public:
    using Item = std::pair<QString, DBusValue>;

    /// No value.
    DBusValue() = default;
    /// A plain value (text, number, Boolean, bytes).
    static DBusValue value(QVariant value);
    static DBusValue list(QList<DBusValue> items);
    /// A D-Bus dictionary, its entries in the order they arrived, repeats kept.
    static DBusValue dictionary(QList<Item> items);
    /// The first argument of a reply; no value when it has none.
    static DBusValue fromReply(const QDBusMessage& reply);
    /// Unpacks one argument as QDBusMessage::arguments() gives it.
    static DBusValue fromArgument(const QVariant& argument);

    bool isNull() const { return m_kind == Kind::Null; }
    bool isDictionary() const { return m_kind == Kind::Dictionary; }
    bool isList() const { return m_kind == Kind::List; }

    std::optional<QString> stringValue() const;
    bool booleanValue() const;
    double doubleValue() const;
    qint32 int32Value() const;
    QByteArray data() const;
    /// The plain value, invalid for lists, dictionaries and no value.
    QVariant variant() const { return m_value; }

    qsizetype numberOfItems() const;
    /// The items of a list, or the values of a dictionary in order.
    QList<DBusValue> items() const;
    /// A dictionary's entries by key; of repeated keys the later entry wins. Empty for anything
    /// else.
    QMap<QString, DBusValue> entries() const;

private:
    enum class Kind
    {
        Null,
        Value,
        List,
        Dictionary,
    };

    Kind m_kind = Kind::Null;
    QVariant m_value;
    QList<DBusValue> m_list;
    QList<Item> m_dictionary;
};

} // namespace Brannox
