#include "Tirvelle/Shell/WidgetQuickWindow.h"

#include "Tirvelle/Shell/EventModifiers.h"

#include <QMouseEvent>

namespace Tirvelle {

WidgetQuickWindow::WidgetQuickWindow(QWindow* parent)
    : QQuickWindow(parent)
{}

WidgetQuickWindow::~WidgetQuickWindow() = default;

void WidgetQuickWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && isOnlyControlPressed(event->modifiers()))) {
        m_swallowing = true;
        event->accept();
        return;
    }
    QQuickWindow::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press on a button or a list belongs to the view; one on the background moves the window.
    const bool taken =
        !event->points().isEmpty() && event->exclusiveGrabber(event->points().first());
    if (!taken) {
        m_dragging = true;
        m_pressGlobal = event->globalPosition();
        m_pressPosition = position();
    }
}

void WidgetQuickWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const QPointF delta = event->globalPosition() - m_pressGlobal;
        setPosition(m_pressPosition + delta.toPoint());
        event->accept();
        Q_EMIT dragged();
        return;
    }
    if (!m_swallowing)
        QQuickWindow::mouseMoveEvent(event);
}

void WidgetQuickWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_swallowing) {
        m_swallowing = event->buttons() != Qt::NoButton;
        event->accept();
        if (event->button() == Qt::RightButton ||
            (event->button() == Qt::LeftButton && isOnlyControlPressed(event->modifiers())))
            Q_EMIT optionsRequested();
        return;
    }
    QQuickWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    Q_EMIT leftMouseUp(event->modifiers());
}

} // namespace Tirvelle
