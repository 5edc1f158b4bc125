#include "Tirvelle/Platform/DesktopCoordinates.h"

namespace Tirvelle {

// Flipping about the primary screen's bottom edge is its own inverse.

QPointF DesktopCoordinates::fromNative(const QPointF& point) const
{
    return {point.x(), m_primaryBottom - point.y()};
}

QPointF DesktopCoordinates::toNative(const QPointF& point) const
{
    return fromNative(point);
}

QRectF DesktopCoordinates::fromNative(const QRectF& rect) const
{
    return {rect.x(), m_primaryBottom - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF DesktopCoordinates::toNative(const QRectF& rect) const
{
    return fromNative(rect);
}

} // namespace Tirvelle
