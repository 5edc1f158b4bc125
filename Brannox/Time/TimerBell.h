#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The ready screen's "bell" animation in a colour. The animation is drawn white; views have
/// no shader effects to tint it, so this writes a copy whose colours are the tint times white
/// and hands it over as a data URL the animation player reads like a file.
class TimerBell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The animation, each colour multiplied by `tint` (alpha included).
    Q_INVOKABLE static QUrl source(const QColor& tint);
    /// The animation's JSON so tinted.
    static QByteArray tinted(const QColor& tint);
    /// Any of our white animations (a resource path) so tinted; empty when it cannot be read.
    static QByteArray tintedAnimation(const QString& resource, const QColor& tint);
};

} // namespace Brannox
