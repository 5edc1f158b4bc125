#include "Brannox/Weather/WeatherIcon.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Brannox {

namespace {

QJsonValue withShadows(const QJsonValue& value);

// A group's paints apply to the shapes listed before them, and later items draw beneath
// earlier ones: an outline listed after a paint lies under it, and shows only around its edge.
QJsonArray itemsWithShadows(const QJsonArray& items)
{
    QJsonArray result;
    for (const QJsonValue& item : items) {
        const QJsonObject object = withShadows(item).toObject();
        result.append(object);
        const QString type = object.value(QLatin1String("ty")).toString();
        if (type != QLatin1String("fl") && type != QLatin1String("st"))
            continue;
        const double painted =
            type == QLatin1String("st")
                ? object.value(QLatin1String("w")).toObject().value(QLatin1String("k")).toDouble()
                : 0;
        const auto still = [](const QJsonValue& value) {
            return QJsonObject{{QStringLiteral("a"), 0}, {QStringLiteral("k"), value}};
        };
        result.append(QJsonObject{
            {QStringLiteral("ty"), QStringLiteral("st")},
            {QStringLiteral("c"), still(QJsonArray{0, 0, 0, WeatherIcon::shadowOpacity})},
            {QStringLiteral("o"), still(100)},
            {QStringLiteral("w"), still(painted + 2 * WeatherIcon::shadowWidth)},
            {QStringLiteral("lc"), 2},
            {QStringLiteral("lj"), 2},
        });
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
    if (object.value(QLatin1String("ty")) == QLatin1String("gr"))
        object.insert(QLatin1String("it"),
                      itemsWithShadows(object.value(QLatin1String("it")).toArray()));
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
