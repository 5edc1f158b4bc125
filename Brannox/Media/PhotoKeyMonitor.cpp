#include "Brannox/Media/PhotoKeyMonitor.h"

#include <QKeyEvent>

namespace Brannox {

PhotoKeyMonitor::~PhotoKeyMonitor()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void PhotoKeyMonitor::setWindow(QWindow* window)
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

void PhotoKeyMonitor::setKeyWindow(bool isKeyWindow)
{
    if (m_isKeyWindow == isKeyWindow)
        return;
    m_isKeyWindow = isKeyWindow;
    Q_EMIT isKeyWindowChanged();
}

bool PhotoKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_isKeyWindow)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        Q_EMIT previousPressed();
        return true;
    case Qt::Key_Right:
        Q_EMIT nextPressed();
        return true;
    default:
        return false;
    }
}

} // namespace Brannox
