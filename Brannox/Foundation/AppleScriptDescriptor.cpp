/*
 * Turns the arguments of a D-Bus reply into a tree of descriptors and reads them back as typed
 * values. `unpack` dispatches on a variant's meta type, and `unpackArgument` dispatches on a
 * QDBusArgument's current type. The two recurse through each other with a depth count that cuts
 * off deep nesting. The typed views convert a plain value leniently and fall back to no text,
 * false, 0 or empty bytes when it does not fit.
 */
#include "Brannox/Foundation/AppleScriptDescriptor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>

namespace Brannox {

namespace {

// Nesting beyond this is not a reply any peer of ours sends; it is cut off rather than followed.
constexpr int maximumDepth = 32;

// Declared ahead because `unpackElements` and `unpackArgument` call back into it for every nested
// value.
AppleScriptDescriptor unpack(const QVariant& argument, int depth);

// The elements of an array or a structure that `argument` has been opened at.
AppleScriptDescriptor unpackElements(const QDBusArgument& argument, int depth)
{
    // Each element is unpacked one level deeper. Structure fields end up as a list in order, and
    // their positions are the only thing that tells them apart.
    QList<AppleScriptDescriptor> items;
    while (!argument.atEnd())
        items.append(unpack(argument.asVariant(), depth + 1));
    return AppleScriptDescriptor::list(std::move(items));
}

AppleScriptDescriptor unpackArgument(const QDBusArgument& argument, int depth)
{
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
        return unpack(argument.asVariant(), depth + 1);
    case QDBusArgument::ArrayType: {
        // A byte array (signature "ay") is read whole as one bytes value, not as a list of byte
        // descriptors.
        if (argument.currentSignature() == QLatin1String("ay")) {
            QByteArray bytes;
            argument >> bytes;
            return AppleScriptDescriptor::value(bytes);
        }
        // Each begin must be matched by its end, or the argument's read position stays inside the
        // container.
        argument.beginArray();
        AppleScriptDescriptor items = unpackElements(argument, depth);
        argument.endArray();
        return items;
    }
    case QDBusArgument::StructureType: {
        argument.beginStructure();
        AppleScriptDescriptor items = unpackElements(argument, depth);
        argument.endStructure();
        return items;
    }
    case QDBusArgument::MapType: {
        QList<AppleScriptDescriptor::Item> items;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const AppleScriptDescriptor key = unpack(argument.asVariant(), depth + 1);
            AppleScriptDescriptor value = unpack(argument.asVariant(), depth + 1);
            argument.endMapEntry();
            // A key with no text form, such as a list, is stored under the empty string. Repeated
            // keys are all kept in arrival order.
            items.append({key.stringValue().value_or(QString()), std::move(value)});
        }
        argument.endMap();
        return AppleScriptDescriptor::record(std::move(items));
    }
    // These types give no value: a map entry is only opened inside `beginMap`, and an unknown type
    // cannot be read.
    case QDBusArgument::MapEntryType:
    case QDBusArgument::UnknownType:
        break;
    }
    return {};
}

AppleScriptDescriptor unpack(const QVariant& argument, int depth)
{
    // The depth starts at 0 in `fromArgument`. A branch nested past 32 levels reads as no value,
    // while its shallower siblings are still unpacked.
    if (depth > maximumDepth || !argument.isValid())
        return {};
    // A QDBusArgument holds a container or a type that Qt has not demarshalled yet.
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>())
        return unpackArgument(qvariant_cast<QDBusArgument>(argument), depth);
    if (argument.metaType() == QMetaType::fromType<QDBusVariant>())
        return unpack(qvariant_cast<QDBusVariant>(argument).variant(), depth + 1);
    // Object paths and signatures become their text, so `stringValue` and `data` can read them.
    if (argument.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return AppleScriptDescriptor::value(qvariant_cast<QDBusObjectPath>(argument).path());
    if (argument.metaType() == QMetaType::fromType<QDBusSignature>())
        return AppleScriptDescriptor::value(qvariant_cast<QDBusSignature>(argument).signature());
    // A string list that Qt has already demarshalled becomes a list of text values.
    if (argument.metaType() == QMetaType::fromType<QStringList>()) {
        QList<AppleScriptDescriptor> items;
        for (const QString& text : argument.toStringList())
            items.append(AppleScriptDescriptor::value(text));
        return AppleScriptDescriptor::list(std::move(items));
    }
    return AppleScriptDescriptor::value(argument);
}

bool isNumber(const QVariant& value)
{
    // Only these type ids count as numbers for `stringValue` and `booleanValue`.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

AppleScriptDescriptor AppleScriptDescriptor::value(QVariant value)
{
    AppleScriptDescriptor descriptor;
    descriptor.m_kind = Kind::Value;
    descriptor.m_value = std::move(value);
    return descriptor;
}

AppleScriptDescriptor AppleScriptDescriptor::list(QList<AppleScriptDescriptor> items)
{
    AppleScriptDescriptor descriptor;
    descriptor.m_kind = Kind::List;
    descriptor.m_list = std::move(items);
    return descriptor;
}

AppleScriptDescriptor AppleScriptDescriptor::record(QList<Item> items)
{
    AppleScriptDescriptor descriptor;
    descriptor.m_kind = Kind::Record;
    descriptor.m_record = std::move(items);
    return descriptor;
}

AppleScriptDescriptor AppleScriptDescriptor::fromReply(const QDBusMessage& reply)
{
    const QList<QVariant> arguments = reply.arguments();
    if (arguments.isEmpty())
        return {};
    return fromArgument(arguments.first());
}

AppleScriptDescriptor AppleScriptDescriptor::fromArgument(const QVariant& argument)
{
    return unpack(argument, 0);
}

std::optional<QString> AppleScriptDescriptor::stringValue() const
{
    if (m_kind != Kind::Value)
        return std::nullopt;
    // Booleans read as "true" or "false", and numbers as their text (42 gives "42"). Any other
    // value, such as bytes, gives none.
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString();
    if (m_value.metaType() == QMetaType::fromType<bool>())
        return m_value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isNumber(m_value))
        return m_value.toString();
    return std::nullopt;
}

bool AppleScriptDescriptor::booleanValue() const
{
    if (m_kind != Kind::Value)
        return false;
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString() == QLatin1String("true");
    return (m_value.metaType() == QMetaType::fromType<bool>() || isNumber(m_value)) &&
           m_value.toBool();
}

double AppleScriptDescriptor::doubleValue() const
{
    if (m_kind != Kind::Value)
        return 0;
    bool ok = false;
    // Conversion failure reads as 0; text such as "3.5" converts to 3.5.
    const double number = m_value.toDouble(&ok);
    return ok ? number : 0;
}

qint32 AppleScriptDescriptor::int32Value() const
{
    if (m_kind != Kind::Value)
        return 0;
    bool ok = false;
    const qlonglong number = m_value.toLongLong(&ok);
    // When no integer reading succeeds, the value is read as a double and truncated toward zero.
    // Values outside the int32 range give 0: 3000000000 reads as 0, and -2147483648.0 is still
    // accepted.
    if (!ok) {
        const double real = m_value.toDouble(&ok);
        return ok && real >= -2147483648.0 && real < 2147483648.0 ? qint32(real) : 0;
    }
    return number >= std::numeric_limits<qint32>::min() &&
                   number <= std::numeric_limits<qint32>::max()
               ? qint32(number)
               : 0;
}

QByteArray AppleScriptDescriptor::data() const
{
    if (m_kind != Kind::Value)
        return {};
    if (m_value.metaType() == QMetaType::fromType<QByteArray>())
        return m_value.toByteArray();
    // Text comes back encoded as UTF-8.
    if (m_value.metaType() == QMetaType::fromType<QString>())
        return m_value.toString().toUtf8();
    return {};
}

qsizetype AppleScriptDescriptor::numberOfItems() const
{
    switch (m_kind) {
    case Kind::List:
        return m_list.size();
    case Kind::Record:
        return m_record.size();
    case Kind::Null:
    case Kind::Value:
        break;
    }
    return 0;
}

QList<AppleScriptDescriptor> AppleScriptDescriptor::items() const
{
    if (m_kind == Kind::List)
        return m_list;
    // For a plain value or no value, the record is empty, so this returns an empty list.
    QList<AppleScriptDescriptor> values;
    for (const Item& item : m_record)
        values.append(item.second);
    return values;
}

QMap<QString, AppleScriptDescriptor> AppleScriptDescriptor::keywordDescriptors() const
{
    QMap<QString, AppleScriptDescriptor> result;
    for (const auto& [keyword, descriptor] : m_record) {
        // A null entry removes any earlier entry with the same key instead of storing it: the
        // entries a=1 then a=null leave no "a".
        if (descriptor.isNull())
            result.remove(keyword);
        else
            result.insert(keyword, descriptor);
    }
    return result;
}

} // namespace Brannox
