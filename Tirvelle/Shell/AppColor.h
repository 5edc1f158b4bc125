#pragma once

#include "Brannox/Foundation/Appearance.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

namespace Tirvelle {

/// One of the application's own named colours ("AccentColor", "AppYellow", "AppsList",
/// "Primary60", "Text", "TextReversed"), compiled into the application with a light and a dark
/// value. Distinct from the framework's colours of the same names.
struct AppColor
{
    QString name;

    bool exists() const;
    QColor color(Brannox::ColorScheme scheme) const;
    /// Resolved for `Brannox::Appearance::current()`.
    QColor color() const;

    static QStringList allNames();

    friend bool operator==(const AppColor&, const AppColor&) = default;
};

inline size_t qHash(const AppColor& color, size_t seed = 0)
{
    return ::qHash(color.name, seed);
}

} // namespace Tirvelle
