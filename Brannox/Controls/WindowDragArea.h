#pragma once

#include <QPoint>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// An area whose left-button drag moves its window, done by the application itself (a press
/// that items above it take does not reach it). Place it behind a window's content to make the
/// window movable by its background, or over a picture that should move its window.
class WindowDragArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)

public:
    explicit WindowDragArea(QQuickItem* parent = nullptr);

    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    void draggingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setDragging(bool dragging);

    bool m_dragging = false;
    QPointF m_pressGlobal;
    QPoint m_windowOrigin;
};

} // namespace Brannox
