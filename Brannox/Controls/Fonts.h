#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The font families the views use: Inter in the system font's role, Noto Color Emoji for emoji
/// (both installed by scripts/setup). Symbols have their own font, see `Symbols`.
class Fonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString system READ system CONSTANT)
    Q_PROPERTY(QString emoji READ emoji CONSTANT)

public:
    using QObject::QObject;

    static QString system() { return QStringLiteral("Inter"); }
    static QString emoji() { return QStringLiteral("Noto Color Emoji"); }
};

} // namespace Brannox
