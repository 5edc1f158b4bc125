#include "Tirvelle/Shell/DashboardOverlay.h"

#include <QMouseEvent>

namespace Tirvelle {

DashboardOverlay::DashboardOverlay(bool translucent, QWindow* parent)
    : QQuickWindow(parent)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setTitle(QStringLiteral("Dashboard"));
    if (translucent) {
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
        setColor(QColor(0, 0, 0, 77));
    } else {
        // Without a compositor a translucent veil would come out black; a dark grey keeps the
        // widgets readable above it.
        setColor(QColor(40, 40, 40));
    }
}

DashboardOverlay::~DashboardOverlay() = default;

void DashboardOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
}

} // namespace Tirvelle
