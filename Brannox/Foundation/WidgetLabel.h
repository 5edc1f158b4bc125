#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The bound of a widget's label (a timer's, an alarm's, a countdown's): the options field
/// takes no more, and a longer stored label (another program's, a damaged file's) is kept
/// whole but shown cut, so that laying it out never holds the start. QML reads it as the
/// singleton `WidgetLabel`.
class WidgetLabel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)

public:
    using QObject::QObject;

    static constexpr int kMaximumLength = 100;
    static int maximumLength() { return kMaximumLength; }
    /// `label` as shown: at most `maximumLength` characters, cut at a character boundary.
    Q_INVOKABLE static QString shown(const QString& label);
};

} // namespace Brannox
