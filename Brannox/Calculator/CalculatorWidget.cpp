/*
 * Both constructors pass straight to BaseWidget, one with a preview flag and one from stored
 * components.
 */
#include "Brannox/Calculator/CalculatorWidget.h"

#include <QCoreApplication>

namespace Brannox {

CalculatorWidget::CalculatorWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{}

CalculatorWidget::CalculatorWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{}

} // namespace Brannox
