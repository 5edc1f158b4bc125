#include "Brannox/Calculator/CalculatorWidget.h"
#include "Brannox/Foundation/WidgetFamilies.h"

#include <QCoreApplication>

namespace Brannox {

// The calculator. Its type text is stored and never changes; places count in the whole
// first-run set and the whole gallery.
QList<WidgetKind> calculatorKinds()
{
    WidgetKind calculator = WidgetKind::of<CalculatorWidget>(
        CalculatorWidget::type,
        QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Calculator/CalculatorWidgetView.qml")));
    calculator.title = QCoreApplication::translate("CalculatorWidget", "Calculator");
    calculator.subtitle = QCoreApplication::translate(
        "CalculatorWidget", "Beep boop beep beep boop calculating calculating.");
    calculator.firstRun = {{.place = 5, .size = WidgetSizeType::small}};
    calculator.gallery = {{.place = 2}};
    return {calculator};
}

} // namespace Brannox
