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

/// The value a call through `AppleScript` gave back: the first output argument of the reply,
/// unpacked from D-Bus variants, arrays and dictionaries. Read it through the typed views; a
/// reply without a value reads as no text, false, 0 and empty bytes.
class AppleScriptDescriptor
{
public:
    using Item = std::pair<QString, AppleScriptDescriptor>;

    /// No value.
    AppleScriptDescriptor() = default;
    /// A plain value (text, number, Boolean, bytes).
    static AppleScriptDescriptor value(QVariant value);
    static AppleScriptDescriptor list(QList<AppleScriptDescriptor> items);
    /// A record (a D-Bus dictionary), its entries in the order they arrived, repeats kept.
    static AppleScriptDescriptor record(QList<Item> items);
    /// The first argument of a reply; no value when it has none.
    static AppleScriptDescriptor fromReply(const QDBusMessage& reply);
    /// Unpacks one argument as QDBusMessage::arguments() gives it.
    static AppleScriptDescriptor fromArgument(const QVariant& argument);

    bool isNull() const { return m_kind == Kind::Null; }
    bool isRecord() const { return m_kind == Kind::Record; }
    bool isList() const { return m_kind == Kind::List; }

    std::optional<QString> stringValue() const;
    bool booleanValue() const;
    double doubleValue() const;
    qint32 int32Value() const;
    QByteArray data() const;
    /// The plain value, invalid for lists, records and no value.
    QVariant variant() const { return m_value; }

    qsizetype numberOfItems() const;
    /// The items of a list, or the values of a record in order.
    QList<AppleScriptDescriptor> items() const;
    /// A record's entries by key; of repeated keys the later entry wins. Empty for anything else.
    QMap<QString, AppleScriptDescriptor> keywordDescriptors() const;

private:
    enum class Kind
    {
        Null,
        Value,
        List,
        Record,
    };

    Kind m_kind = Kind::Null;
    QVariant m_value;
    QList<AppleScriptDescriptor> m_list;
    QList<Item> m_record;
};

} // namespace Brannox
