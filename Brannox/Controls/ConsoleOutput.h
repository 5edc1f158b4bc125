#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// Standard output, where failures the user need not see are written and dropped.
class ConsoleOutput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// Writes `text` and a line feed, and flushes.
    Q_INVOKABLE static void printLine(const QString& text);
};

} // namespace Brannox
