#include "Brannox/Weather/WeatherIcon.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Brannox {

namespace {

QJsonValue withShadows(const QJsonValue& value);

QJsonObject still(const QJsonValue& value)
{
    return QJsonObject{{QStringLiteral("a"), 0}, {QStringLiteral("k"), value}};
}

// The group's outline: its shapes stroked in translucent black, each paint's width and the
// shadow's on both sides, in place of its paints.
QJsonObject shadowOf(const QJsonObject& group)
{
    QJsonArray items;
    for (const QJsonValue& value : group.value(QLatin1String("it")).toArray()) {
        const QJsonObject item = value.toObject();
        const QString type = item.value(QLatin1String("ty")).toString();
        if (type == QLatin1String("gr")) {
            items.append(shadowOf(item));
        } else if (type == QLatin1String("fl") || type == QLatin1String("st")) {
            const double painted =
                type == QLatin1String("st")
                    ? item.value(QLatin1String("w")).toObject().value(QLatin1String("k")).toDouble()
                    : 0;
            items.append(QJsonObject{
                {QStringLiteral("ty"), QStringLiteral("st")},
                {QStringLiteral("c"), still(QJsonArray{0, 0, 0, WeatherIcon::shadowOpacity})},
                {QStringLiteral("o"), still(100)},
                {QStringLiteral("w"), still(painted + 2 * WeatherIcon::shadowWidth)},
                {QStringLiteral("lc"), 2},
                {QStringLiteral("lj"), 2},
            });
        } else {
            items.append(item);
        }
    }
    QJsonObject shadow = group;
    shadow.insert(QLatin1String("it"), items);
    return shadow;
}

// Later items of a list draw beneath earlier ones, so each group's outline follows it. The
// outline is a group of its own: painted with the group, the player draws shape by shape, and
// the outline of one shape would cross the fill of the shapes before it.
QJsonArray itemsWithShadows(const QJsonArray& items)
{
    QJsonArray result;
    for (const QJsonValue& item : items) {
        const QJsonObject object = withShadows(item).toObject();
        result.append(object);
        if (object.value(QLatin1String("ty")) == QLatin1String("gr"))
            result.append(shadowOf(item.toObject()));
    }
    return result;
}

QJsonValue withShadows(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = withShadows(*it);
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (const QLatin1String key : {QLatin1String("layers"), QLatin1String("shapes")}) {
        if (object.contains(key))
            object.insert(key, itemsWithShadows(object.value(key).toArray()));
    }
    return object;
}

} // namespace

QString WeatherIcon::resourcePath(const QString& name)
{
    // A name is a file name in one folder: nothing may lead elsewhere.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    const QString path =
        QStringLiteral(":/qt/qml/Brannox/Weather/Animations/") + name + QStringLiteral(".json");
    return QFile::exists(path) ? path : QString();
}

QUrl WeatherIcon::source(const QString& name)
{
    const QString path = resourcePath(name);
    return path.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
}

QUrl WeatherIcon::stillSource(const QString& name, bool shadowed)
{
    if (resourcePath(name).isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Weather/Animations/stills/") + name +
                (shadowed ? QStringLiteral(".shadowed.svg") : QStringLiteral(".svg")));
}

QByteArray WeatherIcon::shadowed(const QString& name)
{
    const QString path = resourcePath(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument animation = QJsonDocument::fromJson(file.readAll());
    return QJsonDocument(withShadows(animation.object()).toObject()).toJson(QJsonDocument::Compact);
}

QUrl WeatherIcon::shadowedSource(const QString& name)
{
    static QHash<QString, QUrl> made;
    const auto found = made.constFind(name);
    if (found != made.constEnd())
        return *found;
    const QByteArray json = shadowed(name);
    const QUrl url = json.isEmpty() ? QUrl()
                                    : QUrl(QStringLiteral("data:application/json;base64,") +
                                           QString::fromLatin1(json.toBase64()));
    made.insert(name, url);
    return url;
}

} // namespace Brannox
