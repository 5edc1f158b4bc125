#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

namespace Brannox {

/// A table of named colours with a light and a dark value each, read once from a compiled-in
/// JSON file ({"Name": {"light": "#...", "dark": "#..."}}). The framework's colours and the
/// application's each have one; a missing file stops the program, as a missing build part.
class NamedColors
{
public:
    explicit NamedColors(const QString& resourcePath);

    /// The framework's table.
    static const NamedColors& framework();

    bool contains(const QString& name) const { return m_colors.contains(name); }
    /// Invalid for a name the table does not hold.
    QColor color(const QString& name, ColorScheme scheme) const;
    /// Every name, sorted.
    QStringList names() const { return m_names; }

private:
    struct Pair
    {
        QColor light;
        QColor dark;
    };

    QHash<QString, Pair> m_colors;
    QStringList m_names;
};

} // namespace Brannox
