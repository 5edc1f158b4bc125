#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The critically damped spring the controls animate with (response 0.5 s, damping fraction
/// 1): x(t) = 1 - (1 + wt) e^(-wt) with w = 2 pi / response, run until it has settled.
/// QML: `NumberAnimation { duration: SpringCurve.duration; easing: SpringCurve.easing }`.
class SpringCurve : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    static constexpr double response = 0.5;

    using QObject::QObject;

    /// Milliseconds until the spring is within 0.1 % of its target.
    static int duration();
    static QEasingCurve easing();
    /// Progress at `t` (0 to 1 of the duration), exactly 1 at the end.
    static qreal progress(qreal t);
};

} // namespace Brannox
