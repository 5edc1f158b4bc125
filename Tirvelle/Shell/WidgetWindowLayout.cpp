/*
 * Holds the card of a widget window and keeps the widget's view sitting in the host item at the
 * host's full size. The controller passes the view through setWidgetView, and QML sets the host
 * through setWidgetHost. placeView is the one step that reparents and sizes the view, and it runs
 * again whenever either item or the host's width or height changes. dotRects turns the dots
 * button's rectangle into three hit rectangles.
 */
#include "Tirvelle/Shell/WidgetWindowLayout.h"

#include "Tirvelle/Shell/WidgetWindowController.h"

#include "Brannox/Foundation/BaseWidget.h"

namespace Tirvelle {

WidgetWindowLayout::WidgetWindowLayout(QQuickItem* parent)
    : QQuickItem(parent)
{}

WidgetWindowLayout::~WidgetWindowLayout() = default;

// For a button at (0, 0, 38, 20) the centre is (19, 10). The row of dots is 25 wide, so left is
// 6.5 and top is 7.5, giving dots at x 6.5, 16.5 and 26.5. Each is then grown to 8 x 8.
QList<QRectF> WidgetWindowLayout::dotRects(const QRectF& button)
{
    // Three 5-point dots 5 apart, centred in the 30 x 20 label.
    constexpr qreal dot = 5;
    constexpr qreal gap = 5;
    constexpr qreal grow = 1.5;
    const qreal left = button.center().x() - (3 * dot + 2 * gap) / 2;
    const qreal top = button.center().y() - dot / 2;
    QList<QRectF> dots;
    for (int i = 0; i < 3; ++i)
        dots.append(
            QRectF(left + i * (dot + gap), top, dot, dot).adjusted(-grow, -grow, grow, grow));
    return dots;
}

void WidgetWindowLayout::setWidgetHost(QQuickItem* host)
{
    // Setting the same host again does nothing, so the connections are not doubled.
    if (m_widgetHost == host)
        return;
    // The old host's resize signals are dropped first, so a former host can no longer move or size
    // the view.
    disconnect(m_hostWidth);
    disconnect(m_hostHeight);
    m_widgetHost = host;
    if (host) {
        m_hostWidth =
            connect(host, &QQuickItem::widthChanged, this, &WidgetWindowLayout::placeView);
        m_hostHeight =
            connect(host, &QQuickItem::heightChanged, this, &WidgetWindowLayout::placeView);
    }
    // Runs even when host is null; placeView then returns without touching the view.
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
    // Either the view or the host may come first; the view is placed once both are set.
    m_view = view;
    placeView();
}

void WidgetWindowLayout::placeView()
{
    // Both are QPointers, so a destroyed view or host reads as null here and nothing is placed.
    if (!m_view || !m_widgetHost)
        return;
    m_view->setParentItem(m_widgetHost);
    m_view->setPosition(QPointF());
    m_view->setSize(m_widgetHost->size());
}

} // namespace Tirvelle
