/*
 * Reads a JSON animation from a resource, walks its objects and arrays recursively, and multiplies
 * each still fill or stroke colour by a tint, channel by channel. tintedAnimation does the reading
 * and rewriting, tinted fixes the resource to the bell, and source wraps that compact JSON in a
 * base64 data URL.
 */
#include "Brannox/Time/TimerBell.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Brannox {

namespace {

// Declared ahead because it and tintedObject call each other to descend through nested objects and
// arrays.
QJsonValue tintedValue(const QJsonValue& value, const QColor& tint);

QJsonObject tintedObject(QJsonObject object, const QColor& tint)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        *it = tintedValue(*it, tint);
    // A still colour of a fill or stroke: "c": {"a": 0, "k": [r, g, b, a]}.
    const QJsonValue type = object.value(QLatin1String("ty"));
    if (type == QLatin1String("fl") || type == QLatin1String("st")) {
        QJsonObject colour = object.value(QLatin1String("c")).toObject();
        const QJsonArray rgba = colour.value(QLatin1String("k")).toArray();
        // Only a four-number colour is scaled; any other size is left as is. Example: white [1, 1,
        // 1, 1] with tint (0.5, 0.2, 1, 1) becomes [0.5, 0.2, 1, 1].
        if (rgba.size() == 4) {
            colour.insert(QLatin1String("k"), QJsonArray{rgba.at(0).toDouble() * tint.redF(),
                                                         rgba.at(1).toDouble() * tint.greenF(),
                                                         rgba.at(2).toDouble() * tint.blueF(),
                                                         rgba.at(3).toDouble() * tint.alphaF()});
            object.insert(QLatin1String("c"), colour);
        }
    }
    return object;
}

QJsonValue tintedValue(const QJsonValue& value, const QColor& tint)
{
    if (value.isObject())
        return tintedObject(value.toObject(), tint);
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = tintedValue(*it, tint);
        return array;
    }
    return value;
}

} // namespace

QByteArray TimerBell::tinted(const QColor& tint)
{
    return tintedAnimation(QStringLiteral(":/qt/qml/Brannox/Time/Animations/bell.json"), tint);
}

QByteArray TimerBell::tintedAnimation(const QString& resource, const QColor& tint)
{
    QFile file(resource);
    // An unreadable resource gives an empty array, so source yields a data URL with no payload.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // JSON that does not parse gives an empty document, whose object is empty, so the result is
    // "{}".
    const QJsonDocument animation = QJsonDocument::fromJson(file.readAll());
    return QJsonDocument(tintedObject(animation.object(), tint.toRgb()))
        .toJson(QJsonDocument::Compact);
}

QUrl TimerBell::source(const QColor& tint)
{
    return QUrl(QStringLiteral("data:application/json;base64,") +
                QString::fromLatin1(tinted(tint).toBase64()));
}

} // namespace Brannox
