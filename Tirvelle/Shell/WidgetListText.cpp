#include "Tirvelle/Shell/WidgetListText.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

using Brannox::Components;
using Brannox::Sherlog;

namespace Tirvelle {
namespace {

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
            const qint64 number = value.toLongLong(&fits);
            if (!fits || (value.typeId() == QMetaType::ULongLong &&
                          value.toULongLong() > quint64(std::numeric_limits<qint64>::max())))
                return std::nullopt;
            return QJsonValue(number);
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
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
                if (!element)
                    return std::nullopt;
                array.append(*element);
            }
            return QJsonValue(array);
        }
        case QMetaType::QVariantMap:
            return QJsonValue(object(value.toMap(), path + u'.'));
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            Components map;
            for (auto it = hash.begin(); it != hash.end(); ++it)
                map.insert(it.key(), it.value());
            return QJsonValue(object(map, path + u'.'));
        }
        case QMetaType::QJsonValue:
            return value.toJsonValue();
        case QMetaType::QJsonObject:
            return QJsonValue(value.toJsonObject());
        case QMetaType::QJsonArray:
            return QJsonValue(value.toJsonArray());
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

QString WidgetListText::encode(const QList<StoredWidget>& widgets)
{
    QJsonArray array;
    for (const StoredWidget& widget : widgets) {
        Encoder encoder{widget.type};
        QJsonObject object = encoder.object(widget.components, QString());
        object.insert(QStringLiteral("type"), widget.type);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QList<StoredWidget>> WidgetListText::decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return std::nullopt;
    }
    QList<StoredWidget> widgets;
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        const QJsonValue type = object.value(QStringLiteral("type"));
        if (!type.isString())
            continue;
        widgets.append({type.toString(), Brannox::componentsFromJson(object)});
    }
    return widgets;
}

} // namespace Tirvelle
