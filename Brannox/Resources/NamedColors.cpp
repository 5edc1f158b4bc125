/*
 * Reads a JSON resource of named light and dark colour pairs once, at construction; framework()
 * builds its table on the first call and keeps it, and color() answers by name and scheme.
 */
#include "Brannox/Resources/NamedColors.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace Brannox {

NamedColors::NamedColors(const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The named colours %s are missing from the build", qPrintable(resourcePath));
    // Unparsable JSON or a root that is not an object gives an empty object, so the table is then
    // empty; a colour string that does not parse gives an invalid colour.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        m_colors.insert(it.key(), {QColor::fromString(entry[u"light"].toString()),
                                   QColor::fromString(entry[u"dark"].toString())});
        m_names.append(it.key());
    }
    m_names.sort();
}

const NamedColors& NamedColors::framework()
{
    static const NamedColors colors(QStringLiteral(":/qt/qml/Brannox/Resources/Colors.json"));
    return colors;
}

QColor NamedColors::color(const QString& name, ColorScheme scheme) const
{
    const auto it = m_colors.constFind(name);
    if (it == m_colors.constEnd())
        return {};
    // Any scheme other than dark gets the light value.
    return scheme == ColorScheme::dark ? it->dark : it->light;
}

} // namespace Brannox
