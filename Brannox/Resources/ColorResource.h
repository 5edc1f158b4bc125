#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace Brannox {

/// One of the framework's named colours, compiled into the library with a light and a dark
/// value. The name is matched exactly ("AppRed", not "appRed").
struct ColorResource
{
    QString name;

    /// Whether the library has a colour of this name.
    bool exists() const;
    QColor color(ColorScheme scheme) const;
    /// Resolved for `Appearance::current()`.
    QColor color() const;

    /// Every named colour of the framework.
    static QStringList allNames();

    friend bool operator==(const ColorResource&, const ColorResource&) = default;
};

inline size_t qHash(const ColorResource& resource, size_t seed = 0)
{
    return ::qHash(resource.name, seed);
}

} // namespace Brannox
