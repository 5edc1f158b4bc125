#include "Tirvelle/Shell/AppColor.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tirvelle {
namespace {

using Palette = QHash<QString, std::pair<QColor, QColor>>; // name -> (light, dark)

const Palette& palette()
{
    static const Palette colors = [] {
        Palette result;
        QFile file(QStringLiteral(":/qt/qml/Tirvelle/Resources/Colors.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("Tirvelle: the named colours are missing from the application");
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QJsonObject variants = it.value().toObject();
            result.insert(it.key(), {QColor::fromString(variants[u"light"].toString()),
                                     QColor::fromString(variants[u"dark"].toString())});
        }
        return result;
    }();
    return colors;
}

} // namespace

bool AppColor::exists() const
{
    return palette().contains(name);
}

QColor AppColor::color(Brannox::ColorScheme scheme) const
{
    const auto it = palette().constFind(name);
    if (it == palette().constEnd())
        return {};
    return scheme == Brannox::ColorScheme::dark ? it->second : it->first;
}

QColor AppColor::color() const
{
    return color(Brannox::Appearance::current().colorScheme());
}

QStringList AppColor::allNames()
{
    QStringList names = palette().keys();
    names.sort();
    return names;
}

} // namespace Tirvelle
