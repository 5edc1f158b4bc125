#pragma once

#include <QPoint>
#include <QPointF>
#include <QQuickWindow>

namespace Tirvelle {

/// The frameless window of one widget. A press that no item of the view takes moves the window
/// with the pointer, from the application: handing the move to the window manager would swallow
/// the release that ends it. Right-clicks and Control-clicks never reach the view; they ask for
/// the options.
class WidgetQuickWindow : public QQuickWindow
{
    Q_OBJECT

public:
    explicit WidgetQuickWindow(QWindow* parent = nullptr);
    ~WidgetQuickWindow() override;

    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    /// The window moved with the pointer.
    void dragged();
    /// Every left release that reached the view: the end of a click or of a drag.
    void leftMouseUp(Qt::KeyboardModifiers modifiers);
    /// A right release, or a left release with only Control held.
    void optionsRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    bool m_swallowing = false;
    QPointF m_pressGlobal;
    QPoint m_pressPosition;
};

} // namespace Tirvelle
