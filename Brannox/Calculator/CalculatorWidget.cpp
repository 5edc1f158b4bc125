#include "Brannox/Calculator/CalculatorWidget.h"

#include <QCoreApplication>

namespace Brannox {

CalculatorWidget::CalculatorWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{}

CalculatorWidget::CalculatorWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{}

QString CalculatorWidget::title() const
{
    return QCoreApplication::translate("CalculatorWidget", "Calculator");
}

QString CalculatorWidget::subtitle() const
{
    return QCoreApplication::translate("CalculatorWidget",
                                       "Beep boop beep beep boop calculating calculating.");
}

} // namespace Brannox
