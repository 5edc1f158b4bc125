#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The ringing panel's "alarm" animation in a colour: drawn white, tinted by rewriting its
/// colours (as the timer's bell), handed over as a data URL.
class AlarmAnimation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr QLatin1StringView resource{":/qt/qml/Brannox/Time/Animations/alarm.json"};

    /// The animation, each colour multiplied by `tint` (alpha included).
    Q_INVOKABLE static QUrl source(const QColor& tint);
};

} // namespace Brannox
