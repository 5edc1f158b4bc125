#pragma once

#include "Brannox/Calculator/CalculatorOutput.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The calculator view's state: one `CalculatorOutput`, made with the view and gone with it.
class CalculatorWidgetDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString resultLabel READ resultLabel NOTIFY resultLabelChanged)
    Q_PROPERTY(QString operationLabel READ operationLabel NOTIFY operationLabelChanged)

public:
    using QObject::QObject;

    QString resultLabel() const { return m_output.resultLabel(); }
    QString operationLabel() const { return m_output.operationLabel(); }
    const CalculatorOutput& output() const { return m_output; }

    Q_INVOKABLE void setOperation(const QString& operation);
    /// A fresh output: result "0", empty operation.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void resultLabelChanged();
    void operationLabelChanged();

private:
    void assign(CalculatorOutput output);

    CalculatorOutput m_output;
};

} // namespace Brannox
