#include "Tirvelle/SidePanel/WidgetPreviewHost.h"

#include "Brannox/Foundation/BaseWidget.h"

#include <QQmlEngine>

namespace Tirvelle {

WidgetPreviewHost::WidgetPreviewHost(QQuickItem* parent)
    : QQuickItem(parent)
{}

WidgetPreviewHost::~WidgetPreviewHost() = default;

void WidgetPreviewHost::setWidget(Brannox::BaseWidget* widget)
{
    if (widget == m_widget)
        return;
    m_widget = widget;
    m_view.reset();
    if (isComponentComplete())
        makeView();
    Q_EMIT widgetChanged();
}

void WidgetPreviewHost::componentComplete()
{
    QQuickItem::componentComplete();
    makeView();
}

void WidgetPreviewHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_view)
        m_view->setSize(newGeometry.size());
}

void WidgetPreviewHost::makeView()
{
    QQmlEngine* engine = qmlEngine(this);
    if (!m_widget || !engine || m_view)
        return;
    m_view = m_widget->makeWidgetView(*engine);
    if (!m_view)
        return;
    m_view->setParentItem(this);
    m_view->setSize(size());
}

} // namespace Tirvelle
