/*
 * Installs itself as an event filter on the window it is given and passes that window's key
 * presses to handleKeyPress while isKeyWindow is set. It returns that answer, so a true result
 * stops the event.
 */
#include "Brannox/Controls/WindowKeyMonitor.h"

#include <QKeyEvent>

namespace Brannox {

WindowKeyMonitor::~WindowKeyMonitor()
{
    // A destroyed window leaves the pointer null, so there is nothing to remove.
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowKeyMonitor::setWindow(QWindow* window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

void WindowKeyMonitor::setKeyWindow(bool isKeyWindow)
{
    if (m_isKeyWindow == isKeyWindow)
        return;
    m_isKeyWindow = isKeyWindow;
    Q_EMIT isKeyWindowChanged();
}

bool WindowKeyMonitor::handleKeyPress(const QKeyEvent&)
{
    return false;
}

bool WindowKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_isKeyWindow)
        return false;
    return handleKeyPress(*static_cast<QKeyEvent*>(event));
}

} // namespace Brannox
