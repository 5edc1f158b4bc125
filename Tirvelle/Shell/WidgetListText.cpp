/*
 * Turns the stored widget list to and from one compact JSON array. Writing goes through Encoder,
 * which converts each component value and logs and drops those JSON cannot hold, then adds the
 * widget's "type"; encodeEntries also passes kept raw objects through as they are. read parses the
 * text and refuses it whole unless it is an array of objects whose numbers are finite and where no
 * element names "type" twice. decode builds StoredWidget values from the objects with a text type,
 * and salvage takes the whole elements before damage, checking each one with read.
 */
#include "Tirvelle/Shell/WidgetListText.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using Brannox::Components;
using Brannox::Sherlog;

namespace Tirvelle {
namespace {

// value and object call each other for nested maps, passing a path such as "outer.inner" or
// "list[2]" so a dropped value's log line names exactly where it sat.
struct Encoder
{
    QString type; // of the widget being written, for the log

    // The JSON form of a value, or none when JSON cannot hold it. Dictionaries drop such
    // entries (and log them); a list holding one is itself unrepresentable, since leaving out
    // an element would shift the others.
    std::optional<QJsonValue> value(const QVariant& value, const QString& path)
    {
        switch (value.typeId()) {
        case QMetaType::Bool:
            return QJsonValue(value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            bool fits = false;
            // toLongLong reports whether the value fits; a ULongLong above the qint64 maximum is
            // refused by the explicit check, so it is dropped rather than wrapped.
            const qint64 number = value.toLongLong(&fits);
            if (!fits || (value.typeId() == QMetaType::ULongLong &&
                          value.toULongLong() > quint64(std::numeric_limits<qint64>::max())))
                return std::nullopt;
            return QJsonValue(number);
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            // NaN and infinities have no JSON form, so such a value is left out.
            if (!std::isfinite(number))
                return std::nullopt;
            return QJsonValue(number);
        }
        case QMetaType::QString:
            return QJsonValue(value.toString());
        case QMetaType::Nullptr:
            return QJsonValue(QJsonValue::Null);
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            QJsonArray array;
            const QVariantList list = value.toList();
            for (qsizetype i = 0; i < list.size(); ++i) {
                auto element = this->value(list.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
                // One element without a JSON form makes the whole list fail, and the caller then
                // leaves out the list's key.
                if (!element)
                    return std::nullopt;
                array.append(*element);
            }
            return QJsonValue(array);
        }
        case QMetaType::QVariantMap:
            return QJsonValue(object(value.toMap(), path + u'.'));
        case QMetaType::QVariantHash: {
            // The hash is copied into Components so it is written the same way as a map.
            const QVariantHash hash = value.toHash();
            Components map;
            for (auto it = hash.begin(); it != hash.end(); ++it)
                map.insert(it.key(), it.value());
            return QJsonValue(object(map, path + u'.'));
        }
        // Values that are already JSON pass through unchanged.
        case QMetaType::QJsonValue:
            return value.toJsonValue();
        case QMetaType::QJsonObject:
            return QJsonValue(value.toJsonObject());
        case QMetaType::QJsonArray:
            return QJsonValue(value.toJsonArray());
        // Any other type, an invalid variant included, has no JSON form.
        default:
            return std::nullopt;
        }
    }

    QJsonObject object(const Components& components, const QString& prefix)
    {
        QJsonObject result;
        for (auto it = components.begin(); it != components.end(); ++it) {
            const QString path = prefix + it.key();
            if (auto json = value(it.value(), path)) {
                result.insert(it.key(), *json);
            } else {
                Sherlog::error(
                    QStringLiteral("The %1 widget's component \"%2\" holds a value "
                                   "that cannot be stored (%3); it is left out")
                        .arg(type, path,
                             QLatin1StringView(it.value().isValid() ? it.value().typeName()
                                                                    : "no value")));
            }
        }
        return result;
    }
};

} // namespace

namespace {

QJsonObject storedObject(const StoredWidget& widget)
{
    Encoder encoder{widget.type};
    // An empty prefix makes top-level paths the bare keys.
    QJsonObject object = encoder.object(widget.components, QString());
    // Inserted after the components are encoded, so a component named "type" cannot override the
    // widget's kind.
    object.insert(QStringLiteral("type"), widget.type);
    return object;
}

QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool holdsOnlyFiniteNumbers(const QJsonValue& value)
{
    // Only doubles can be non-finite; strings, booleans and nulls always pass, and arrays and
    // objects pass when every value inside does.
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), holdsOnlyFiniteNumbers);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), holdsOnlyFiniteNumbers);
    }
    return true;
}

// The parser keeps one of two members of the same name; only the text shows the other. Runs
// over text that parsed as an array of objects.
bool someElementRepeatsType(QByteArrayView json)
{
    int depth = 0;
    bool typeSeen = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Depth 1 is the outer array and depth 2 an element's own members; entering depth 2 starts
        // a new element, so the flag resets for it.
        if (c == '{' || c == '[') {
            if (++depth == 2)
                typeSeen = false;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const qsizetype start = ++i;
            // The closing quote is found by stepping over each backslash and the character after
            // it, so an escaped quote does not end the string; braces inside strings are never
            // counted.
            while (i < json.size() && json[i] != '"')
                i += json[i] == '\\' ? 2 : 1;
            // Strings in nested values are not the element's own members.
            if (depth != 2)
                continue;
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json[next])))
                ++next;
            // Only a string followed by a colon is a member name; string values are skipped.
            if (next >= json.size() || json[next] != ':')
                continue;
            const QByteArrayView raw = json.sliced(start, i - start);
            // A name holding escapes is decoded by parsing it as a one-string array, so an escaped
            // spelling of type is still caught.
            const QString name = raw.contains('\\')
                                     ? QJsonDocument::fromJson("[\"" + raw.toByteArray() + "\"]")
                                           .array()[0]
                                           .toString()
                                     : QString::fromUtf8(raw);
            // exchange returns the earlier flag, so the second "type" name within one element
            // returns true.
            if (name == u"type" && std::exchange(typeSeen, true))
                return true;
        }
    }
    return false;
}

} // namespace

QString WidgetListText::encode(const QList<StoredWidget>& widgets)
{
    QJsonArray array;
    for (const StoredWidget& widget : widgets)
        array.append(storedObject(widget));
    return compact(array);
}

QString WidgetListText::encodeEntries(const QList<StoredEntry>& entries)
{
    QJsonArray array;
    for (const StoredEntry& entry : entries) {
        if (const auto* widget = std::get_if<StoredWidget>(&entry))
            array.append(storedObject(*widget));
        else
            array.append(std::get<QJsonObject>(entry));
    }
    return compact(array);
}

std::expected<QList<QJsonObject>, QString> WidgetListText::read(const QString& text)
{
    const QByteArray json = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(
            QStringLiteral("not JSON at offset %1: %2").arg(error.offset).arg(error.errorString()));
    if (!document.isArray())
        return std::unexpected(QStringLiteral("not an array"));
    QList<QJsonObject> objects;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject())
            return std::unexpected(QStringLiteral("element %1 is not an object").arg(i));
        // A single element whose numbers are not all finite makes the whole text unreadable.
        if (!holdsOnlyFiniteNumbers(array[i]))
            return std::unexpected(QStringLiteral("element %1 holds a number out of range").arg(i));
        objects.append(array[i].toObject());
    }
    // Run last because the scan assumes text that parsed as an array of objects, which the checks
    // above establish.
    if (someElementRepeatsType(json))
        return std::unexpected(QStringLiteral("an element names \"type\" twice"));
    return objects;
}

QList<QJsonObject> WidgetListText::salvage(const QString& damaged)
{
    const QByteArray json = damaged.toUtf8();
    QList<QJsonObject> objects;
    qsizetype at = 0;
    // Skips only JSON's four whitespace characters.
    auto skipBlanks = [&json](qsizetype& at) {
        while (at < json.size() &&
               (json[at] == ' ' || json[at] == '\n' || json[at] == '\r' || json[at] == '\t'))
            ++at;
    };
    // A closing brace ends an element only where the array goes on: at ',', ']' or where the
    // kept text ends. A brace that damage put inside an element is followed by the rest of its
    // members ("url":..., or ,"url":... after a cut number), which would be lost.
    auto endsElement = [&](qsizetype at) {
        skipBlanks(at);
        // The end of the kept text or a closing bracket means the array stops here, so the element
        // is whole.
        if (at >= json.size() || json[at] == ']')
            return true;
        // Any other character after the brace shows the brace lay inside damaged text.
        if (json[at] != ',')
            return false;
        ++at;
        skipBlanks(at);
        // After the comma, anything but a quote, such as the next element's opening brace, means
        // the element ended.
        if (at >= json.size() || json[at] != '"')
            return true;
        // Steps over the quoted text, skipping escaped characters.
        for (++at; at < json.size() && json[at] != '"'; ++at) {
            if (json[at] == '\\')
                ++at;
        }
        ++at;
        skipBlanks(at);
        // Cut before the ':' it could be either; the elements of a list are objects.
        return at < json.size() && json[at] != ':';
    };
    skipBlanks(at);
    // Text that does not start with an array yields nothing.
    if (at >= json.size() || json[at] != '[')
        return objects;
    ++at;
    for (;;) {
        skipBlanks(at);
        // A comma is accepted only after a taken element, so text like [,{...}] yields nothing.
        if (at < json.size() && json[at] == ',' && !objects.isEmpty()) {
            ++at;
            skipBlanks(at);
        }
        // The scan stops at the first thing that is not an object's opening brace, the end of the
        // text included.
        if (at >= json.size() || json[at] != '{')
            return objects;
        // The element's end: its closing brace, outside strings.
        const qsizetype start = at;
        // Braces and brackets are counted together, outside strings, until the depth returns to
        // zero at the element's own closing brace.
        int depth = 0;
        bool inString = false;
        for (; at < json.size(); ++at) {
            const char c = json[at];
            if (inString) {
                if (c == '\\')
                    ++at;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    break;
            }
        }
        // An element whose closing brace never comes was cut short and is not taken.
        if (at >= json.size())
            return objects;
        ++at;
        if (!endsElement(at))
            return objects;
        // Each element is re-read alone through read, wrapped in brackets, so it must pass the
        // same checks as a whole list, a repeated "type" included.
        const auto element = read(QString::fromUtf8('[' + json.mid(start, at - start) + ']'));
        // The first element that fails ends the scan, so nothing past damage is given back.
        if (!element || element->size() != 1)
            return objects;
        // Damage can close an entry right after its brace ({}, the text then cut at a quote
        // that lost its backslash): only what names a kind is an entry.
        if (element->first().value(QStringLiteral("type")).isString())
            objects.append(element->first());
    }
}

std::optional<QList<StoredWidget>> WidgetListText::decode(const QString& text)
{
    const auto objects = read(text);
    // Any read failure makes the whole text unreadable; no partial list is returned.
    if (!objects)
        return std::nullopt;
    QList<StoredWidget> widgets;
    for (const QJsonObject& object : *objects) {
        const QJsonValue type = object.value(QStringLiteral("type"));
        if (!type.isString())
            continue;
        // componentsFromJson gets the whole object, so the components also keep the "type" member.
        widgets.append({type.toString(), Brannox::componentsFromJson(object)});
    }
    return widgets;
}

} // namespace Tirvelle
