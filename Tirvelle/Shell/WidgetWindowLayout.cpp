#include "Tirvelle/Shell/WidgetWindowLayout.h"

#include "Tirvelle/Shell/WidgetWindowController.h"

#include "Brannox/Foundation/BaseWidget.h"

namespace Tirvelle {

WidgetWindowLayout::WidgetWindowLayout(QQuickItem* parent)
    : QQuickItem(parent)
{}

WidgetWindowLayout::~WidgetWindowLayout() = default;

void WidgetWindowLayout::setWidgetHost(QQuickItem* host)
{
    if (m_widgetHost == host)
        return;
    disconnect(m_hostWidth);
    disconnect(m_hostHeight);
    m_widgetHost = host;
    if (host) {
        m_hostWidth =
            connect(host, &QQuickItem::widthChanged, this, &WidgetWindowLayout::placeView);
        m_hostHeight =
            connect(host, &QQuickItem::heightChanged, this, &WidgetWindowLayout::placeView);
    }
    placeView();
    Q_EMIT widgetHostChanged();
}

void WidgetWindowLayout::setDotsTopPadding(qreal padding)
{
    if (m_dotsTopPadding == padding)
        return;
    m_dotsTopPadding = padding;
    Q_EMIT dotsTopPaddingChanged();
}

void WidgetWindowLayout::setWidgetView(QQuickItem* view)
{
    m_view = view;
    placeView();
}

void WidgetWindowLayout::placeView()
{
    if (!m_view || !m_widgetHost)
        return;
    m_view->setParentItem(m_widgetHost);
    m_view->setPosition(QPointF());
    m_view->setSize(m_widgetHost->size());
}

} // namespace Tirvelle
