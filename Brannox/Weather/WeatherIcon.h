#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The weather animations (`Animations/<icon name>.json`, made by scripts/make-weather-icons),
/// found by the icon names of the condition table. Views have no shader effects for a shadow,
/// so a shadowed copy outlines every shape in translucent black beneath its paint; copies are
/// made once per name and process.
class WeatherIcon : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The outline's width on each side, in the animations' units (100 across).
    static constexpr double shadowWidth = 3;
    static constexpr double shadowOpacity = 0.33;

    /// The animation's file; empty for an empty or unknown name.
    Q_INVOKABLE static QUrl source(const QString& name);
    /// The animation with its shadow, as a data URL; empty for an empty or unknown name.
    Q_INVOKABLE static QUrl shadowedSource(const QString& name);
    /// The animation's first frame as a picture, with or without the shadow; empty for an
    /// empty or unknown name. Showing it needs no animation player.
    Q_INVOKABLE static QUrl stillSource(const QString& name, bool shadowed);
    /// The shadowed animation's JSON; empty for an empty or unknown name.
    static QByteArray shadowed(const QString& name);

private:
    static QString resourcePath(const QString& name);
};

} // namespace Brannox
