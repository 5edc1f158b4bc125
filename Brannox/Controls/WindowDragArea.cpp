/*
 * Moves its window by left-button drag. A press records the pointer's global position and the
 * window's position, each move places the window at that origin plus the pointer's travel, and
 * release or a lost grab ends the drag.
 */
#include "Brannox/Controls/WindowDragArea.h"

#include <QQuickWindow>

namespace Brannox {

WindowDragArea::WindowDragArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    if (!window()) {
        event->ignore();
        return;
    }
    m_pressGlobal = event->globalPosition();
    m_windowOrigin = window()->position();
    setDragging(true);
    event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !window())
        return;
    const QPointF moved = event->globalPosition() - m_pressGlobal;
    // Global positions are used because the window moves under the pointer, which shifts
    // item-local positions.
    window()->setPosition(m_windowOrigin + moved.toPoint());
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent*)
{
    setDragging(false);
}

void WindowDragArea::mouseUngrabEvent()
{
    setDragging(false);
}

void WindowDragArea::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    Q_EMIT draggingChanged();
}

} // namespace Brannox
