#include "Tirvelle/Shell/WidgetQuickWindow.h"

#include "Tirvelle/Shell/EventModifiers.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QStyleHints>

#include <utility>

namespace Tirvelle {
namespace {

bool asksForOptions(const QMouseEvent& event)
{
    return event.button() == Qt::RightButton ||
           (event.button() == Qt::LeftButton && isOnlyControlPressed(event.modifiers()));
}

// A list keeps a press to scroll; one whose entries all show (an empty one too) has nothing to
// scroll, and is the card's background like any other.
bool scrolls(const QObject* item)
{
    return item->inherits("QQuickFlickable") && item->property("interactive").toBool() &&
           !(item->property("atXBeginning").toBool() && item->property("atXEnd").toBool() &&
             item->property("atYBeginning").toBool() && item->property("atYEnd").toBool());
}

// Only a click target behind the view's controls that says so (Brannox's
// BackgroundClickArea, over a picture or a card) and a list with nothing to scroll give way to
// a drag. Buttons, the apps grid's reordering, sliders, scroll bars, text and lists that scroll
// keep their presses.
bool givesWayToDrag(const QObject* grabber)
{
    return grabber && (grabber->property("givesWayToWindowDrag").toBool() ||
                       (grabber->inherits("QQuickFlickable") && !scrolls(grabber)));
}

// A press that only a handler inside a list watches (an emoji's tap) is the list's: the list
// takes it over once it moves, to scroll.
bool isListsPress(const QPointerEvent& event, const QEventPoint& point)
{
    for (const QPointer<QObject>& handler : event.passiveGrabbers(point)) {
        auto* item = handler ? handler->property("parent").value<QQuickItem*>() : nullptr;
        for (; item; item = item->parentItem()) {
            if (scrolls(item))
                return true;
        }
    }
    return false;
}

} // namespace

WidgetQuickWindow::WidgetQuickWindow(QWindow* parent)
    : QQuickWindow(parent)
{}

WidgetQuickWindow::~WidgetQuickWindow() = default;

bool WidgetQuickWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (asksForOptions(mouse) || m_swallowing) {
            m_swallowing = true;
            mouse.accept();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && mouse.button() == Qt::LeftButton)
            return pressStarted(mouse);
        break;
    }
    case QEvent::MouseMove: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (m_swallowing) {
            mouse.accept();
            return true;
        }
        if (m_pressed && pointerMoved(mouse))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (m_swallowing) {
            m_swallowing = mouse.buttons() != Qt::NoButton;
            mouse.accept();
            if (asksForOptions(mouse))
                Q_EMIT optionsRequested();
            return true;
        }
        if (mouse.button() != Qt::LeftButton)
            break;
        m_pressed = false;
        const bool movedWindow = std::exchange(m_dragging, false);
        m_clickArea.clear();
        const bool handled = QQuickWindow::event(event);
        Q_EMIT leftMouseUp(mouse.modifiers(), mouse.globalPosition(), movedWindow);
        return handled;
    }
    default:
        break;
    }
    return QQuickWindow::event(event);
}

bool WidgetQuickWindow::pressStarted(QMouseEvent& event)
{
    const bool handled = QQuickWindow::event(&event);
    // Decided after delivery: only then is it known whether an item took the press.
    const QEventPoint* point = event.points().isEmpty() ? nullptr : &event.points().first();
    QObject* grabber = point ? event.exclusiveGrabber(*point) : nullptr;
    m_pressed = grabber ? givesWayToDrag(grabber) : !(point && isListsPress(event, *point));
    m_clickArea = grabber;
    m_dragging = false;
    // The window's corner from the event itself: Qt's own copy of the position can be one the
    // window manager reported relative to its frame.
    m_pressGlobal = event.globalPosition();
    m_pressPosition = (m_pressGlobal - event.position()).toPoint();
    return handled;
}

bool WidgetQuickWindow::pointerMoved(QMouseEvent& event)
{
    if (!(event.buttons() & Qt::LeftButton)) {
        m_pressed = false;
        return false;
    }
    const QPointF delta = event.globalPosition() - m_pressGlobal;
    if (!m_dragging) {
        // A click with a twitch is still a click.
        if (delta.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return false;
        m_dragging = true;
        if (auto* area = qobject_cast<QQuickItem*>(m_clickArea.data()))
            area->ungrabMouse();
    }
    m_draggedPosition = m_pressPosition + delta.toPoint();
    setPosition(*m_draggedPosition);
    event.accept();
    Q_EMIT dragged();
    return true;
}

} // namespace Tirvelle
