#include "Brannox/Resources/ColorResource.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace Brannox {

namespace {

struct NamedColor
{
    QColor light;
    QColor dark;
};

struct ColorTable
{
    QHash<QString, NamedColor> colors;
    QStringList names;
};

const ColorTable& table()
{
    static const ColorTable loaded = [] {
        ColorTable result;
        QFile file(QStringLiteral(":/qt/qml/Brannox/Resources/Colors.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("Brannox: the named colours are missing from the library");
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            result.colors.insert(it.key(), {QColor::fromString(entry[u"light"].toString()),
                                            QColor::fromString(entry[u"dark"].toString())});
            result.names.append(it.key());
        }
        return result;
    }();
    return loaded;
}

} // namespace

bool ColorResource::exists() const
{
    return table().colors.contains(name);
}

QColor ColorResource::color(ColorScheme scheme) const
{
    const auto it = table().colors.constFind(name);
    if (it == table().colors.constEnd())
        return {};
    return scheme == ColorScheme::dark ? it->dark : it->light;
}

QColor ColorResource::color() const
{
    return color(Appearance::current().colorScheme());
}

QStringList ColorResource::allNames()
{
    return table().names;
}

} // namespace Brannox
