/*
 * Left and Right presses emit the previous and next signals and count as handled; any other key
 * returns false.
 */
#include "Brannox/Media/PhotoKeyMonitor.h"

#include <QKeyEvent>

namespace Brannox {

bool PhotoKeyMonitor::handleKeyPress(const QKeyEvent& event)
{
    switch (event.key()) {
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
