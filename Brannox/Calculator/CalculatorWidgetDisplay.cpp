/*
 * Holds the view's CalculatorOutput; setOperation and clear build a new output and hand it to
 * assign, which replaces the stored one and signals each label only when its text changed.
 */
#include "Brannox/Calculator/CalculatorWidgetDisplay.h"

namespace Brannox {

void CalculatorWidgetDisplay::setOperation(const QString& operation)
{
    CalculatorOutput output = m_output;
    output.setOperation(operation);
    assign(std::move(output));
}

void CalculatorWidgetDisplay::clear()
{
    assign(CalculatorOutput());
}

void CalculatorWidgetDisplay::assign(CalculatorOutput output)
{
    // Each line repaints only when its own text changes.
    const bool resultChanged = output.resultLabel() != m_output.resultLabel();
    const bool operationChanged = output.operationLabel() != m_output.operationLabel();
    // Both comparisons read the old output, so they must run before the move.
    m_output = std::move(output);
    if (resultChanged)
        Q_EMIT resultLabelChanged();
    if (operationChanged)
        Q_EMIT operationLabelChanged();
}

} // namespace Brannox
