#pragma once

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QQuickWindow>

#include <optional>

class QMouseEvent;

namespace Tirvelle {

/// The frameless window of one widget. A left press that no item of the view takes, or that
/// only a background click area takes, moves the window with the pointer once it has moved past
/// the drag distance, from the application: handing the move to the window manager would
/// swallow the release that ends it. Right-clicks and Control-clicks never reach the view; they
/// ask for the options.
class WidgetQuickWindow : public QQuickWindow
{
    Q_OBJECT

public:
    explicit WidgetQuickWindow(QWindow* parent = nullptr);
    ~WidgetQuickWindow() override;

    bool isDragging() const { return m_dragging; }
    /// Where the last drag put the window, until the window is placed otherwise.
    std::optional<QPoint> draggedPosition() const { return m_draggedPosition; }
    /// The window was placed by other means than a drag.
    void forgetDraggedPosition() { m_draggedPosition.reset(); }

Q_SIGNALS:
    /// The window moved with the pointer.
    void dragged();
    /// Every left release that reached the view: the end of a click or of a drag.
    /// `globalPosition`: where the pointer was at the release, in the window system's
    /// coordinates; `movedWindow`: the press moved the window with the pointer (not a click, nor
    /// a press that an item of the view kept).
    void leftMouseUp(Qt::KeyboardModifiers modifiers, QPointF globalPosition, bool movedWindow);
    /// A right release, or a left release with only Control held.
    void optionsRequested();

protected:
    // Qt Quick hands pointer events to the items after the window's own mouse handlers have
    // run, whatever they accept: the press must be decided here, before and after delivery.
    bool event(QEvent* event) override;

private:
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_swallowing = false;
    QPointF m_pressGlobal;
    QPoint m_pressPosition;
    std::optional<QPoint> m_draggedPosition;
    // The background click area that took the press, cancelled when the press turns into a
    // drag.
    QPointer<QObject> m_clickArea;

    bool pressStarted(QMouseEvent& event);
    bool pointerMoved(QMouseEvent& event);
};

} // namespace Tirvelle
