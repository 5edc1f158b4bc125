/*
 * A statistics widget that hands both constructors to BaseWidget and picks its offered sizes from
 * the widgets context.
 */
#include "Brannox/System/StatsWidget.h"

#include "Brannox/Foundation/WidgetsContext.h"

#include <QCoreApplication>

namespace Brannox {

StatsWidget::StatsWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{}

StatsWidget::StatsWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{}

QList<WidgetSizeType> StatsWidget::supportedSizeTypes() const
{
    // The context is asked on every call. A sandboxed build gets small and medium only; any other
    // build gets the base class's default list.
    if (WidgetsContext::shared().isSandboxed())
        return {WidgetSizeType::small, WidgetSizeType::medium};
    return BaseWidget::defaultSizeTypes();
}

} // namespace Brannox
