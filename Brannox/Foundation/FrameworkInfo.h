#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The framework's own name and version, as built; QML reads it as the singleton `Framework`.
class FrameworkInfo : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Framework)
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit FrameworkInfo(QObject* parent = nullptr);

    static QString name();
    static QString version();
};

} // namespace Brannox
