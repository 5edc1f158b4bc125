/*
 * Turns D-Bus reply arguments into a tree of `DBusValue`s (plain values, lists and dictionaries)
 * and reads typed values back out of that tree. `unpack` dispatches on a variant's meta-type, and
 * `unpackArgument` walks a marshalled `QDBusArgument` by its current type, recursing through
 * `unpackElements` for arrays and structures. Every level of nesting raises a depth count, and
 * past `maximumDepth` the value becomes empty. The accessors never fail: a wrong kind or an
 * inconvertible value gives 0, false, empty data or no string.
 */
#include "Brannox/Platform/DBusValue.h"

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>

namespace Brannox {

namespace {

// Nesting beyond this is not a reply any peer of ours sends; it is cut off rather than followed.
constexpr int maximumDepth = 32;

// Declared ahead because `unpack` and the argument walkers call each other.
DBusValue unpack(const QVariant& argument, int depth);

// The elements of an array or a structure that `argument` has been opened at.
DBusValue unpackElements(const QDBusArgument& argument, int depth)
{
    // The caller must already have opened the array or structure and closes it afterwards; this
    // loop reads elements until the end.
    QList<DBusValue> items;
    while (!argument.atEnd())
        items.append(unpack(argument.asVariant(), depth + 1));
    return DBusValue::list(std::move(items));
}

DBusValue unpackArgument(const QDBusArgument& argument, int depth)
{
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
        return unpack(argument.asVariant(), depth + 1);
    case QDBusArgument::ArrayType: {
        // A byte array ("ay") is read whole as one `QByteArray` value instead of a list of single
        // bytes.
        if (argument.currentSignature() == QLatin1String("ay")) {
            QByteArray bytes;
            argument >> bytes;
            return DBusValue::value(bytes);
        }
        argument.beginArray();
        DBusValue items = unpackElements(argument, depth);
        argument.endArray();
        return items;
    }
    case QDBusArgument::StructureType: {
        argument.beginStructure();
        DBusValue items = unpackElements(argument, depth);
        argument.endStructure();
        return items;
    }
    // Each key is turned into text with `stringValue`, so an integer key 3 becomes "3" and a key
    // with no text form becomes an empty string. Entries keep their order, duplicates included.
    case QDBusArgument::MapType: {
        QList<DBusValue::Item> items;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const DBusValue key = unpack(argument.asVariant(), depth + 1);
            DBusValue value = unpack(argument.asVariant(), depth + 1);
            argument.endMapEntry();
            items.append({key.stringValue().value_or(QString()), std::move(value)});
        }
        argument.endMap();
        return DBusValue::dictionary(std::move(items));
    }
    // A bare map entry or an unknown type gives the default, empty value.
    case QDBusArgument::MapEntryType:
    case QDBusArgument::UnknownType:
        break;
    }
    return {};
}

DBusValue unpack(const QVariant& argument, int depth)
{
    // An invalid variant, or nesting deeper than 32, gives the default value in place of that part
    // of the reply.
    if (depth > maximumDepth || !argument.isValid())
        return {};
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>())
        return unpackArgument(qvariant_cast<QDBusArgument>(argument), depth);
    // A variant wrapper is unwrapped and counts as one more level.
    if (argument.metaType() == QMetaType::fromType<QDBusVariant>())
        return unpack(qvariant_cast<QDBusVariant>(argument).variant(), depth + 1);
    // Object paths and signatures are kept as their plain text.
    if (argument.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return DBusValue::value(qvariant_cast<QDBusObjectPath>(argument).path());
    if (argument.metaType() == QMetaType::fromType<QDBusSignature>())
        return DBusValue::value(qvariant_cast<QDBusSignature>(argument).signature());
    // A string list becomes a list of string values.
    if (argument.metaType() == QMetaType::fromType<QStringList>()) {
        QList<DBusValue> items;
        for (const QString& text : argument.toStringList())
            items.append(DBusValue::value(text));
        return DBusValue::list(std::move(items));
    }
    // Everything else is stored as the variant it arrived as.
    return DBusValue::value(argument);
}

} // namespace

DBusValue DBusValue::value(QVariant value)
{
    DBusValue result;
    result.m_kind = Kind::Value;
    result.m_value = std::move(value);
    return result;
}

DBusValue DBusValue::list(QList<DBusValue> items)
{
    DBusValue result;
    result.m_kind = Kind::List;
    result.m_list = std::move(items);
    return result;
}

DBusValue DBusValue::dictionary(QList<Item> items)
{
    DBusValue result;
    result.m_kind = Kind::Dictionary;
    result.m_dictionary = std::move(items);
    return result;
}

DBusValue DBusValue::fromReply(const QDBusMessage& reply)
{
    // Only the first argument is used; a reply without arguments gives the default value.
    const QList<QVariant> arguments = reply.arguments();
    if (arguments.isEmpty())
        return {};
    return fromArgument(arguments.first());
}

DBusValue DBusValue::fromArgument(const QVariant& argument)
{
    return unpack(argument, 0);
}

// Strings are returned as they are, Booleans as "true" or "false", and numbers (as `isNumber`
// judges them) in `QVariant`'s text form; anything else gives none.
std::optional<QString> DBusValue::stringValue() const
{
    if (m_kind != Kind::Value)
        return std::nullopt;
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString();
    if (m_value.metaType() == QMetaType::fromType<bool>())
        return m_value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isNumber(m_value))
        return m_value.toString();
    return std::nullopt;
}

bool DBusValue::booleanValue() const
{
    if (m_kind != Kind::Value)
        return false;
    // Only the exact text "true" counts as true; a number is true when it is non-zero.
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString() == QLatin1String("true");
    return (m_value.metaType() == QMetaType::fromType<bool>() || isNumber(m_value)) &&
           m_value.toBool();
}

double DBusValue::doubleValue() const
{
    if (m_kind != Kind::Value)
        return 0;
    bool ok = false;
    // Anything `QVariant` converts to a number is accepted, so the string "2.5" gives 2.5;
    // otherwise the result is 0.
    const double number = m_value.toDouble(&ok);
    return ok ? number : 0;
}

qint32 DBusValue::int32Value() const
{
    if (m_kind != Kind::Value)
        return 0;
    bool ok = false;
    const qlonglong number = m_value.toLongLong(&ok);
    // When the value is not an integer, it is read as a real and truncated if it fits: the string
    // "2.5" gives 2, and "-1e10" gives 0.
    if (!ok) {
        const double real = m_value.toDouble(&ok);
        return ok && real >= -2147483648.0 && real < 2147483648.0 ? qint32(real) : 0;
    }
    // An integer outside the 32-bit range gives 0 rather than wrapping: 5000000000 gives 0.
    return number >= std::numeric_limits<qint32>::min() &&
                   number <= std::numeric_limits<qint32>::max()
               ? qint32(number)
               : 0;
}

QByteArray DBusValue::data() const
{
    if (m_kind != Kind::Value)
        return {};
    if (m_value.metaType() == QMetaType::fromType<QByteArray>())
        return m_value.toByteArray();
    // Text is returned as its UTF-8 bytes; any other kind of value gives empty data.
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString().toUtf8();
    return {};
}

qsizetype DBusValue::numberOfItems() const
{
    switch (m_kind) {
    case Kind::List:
        return m_list.size();
    case Kind::Dictionary:
        return m_dictionary.size();
    case Kind::Null:
    case Kind::Value:
        break;
    }
    return 0;
}

QList<DBusValue> DBusValue::items() const
{
    // A list gives its items; otherwise the dictionary's values are returned in order with their
    // keys dropped, and that dictionary is filled only for the dictionary kind.
    if (m_kind == Kind::List)
        return m_list;
    QList<DBusValue> values;
    for (const Item& item : m_dictionary)
        values.append(item.second);
    return values;
}

QMap<QString, DBusValue> DBusValue::entries() const
{
    QMap<QString, DBusValue> result;
    // A later entry for the same key replaces an earlier one, and a null value removes the key:
    // [("a", 1), ("a", null)] leaves no "a".
    for (const auto& [key, value] : m_dictionary) {
        if (value.isNull())
            result.remove(key);
        else
            result.insert(key, value);
    }
    return result;
}

} // namespace Brannox
