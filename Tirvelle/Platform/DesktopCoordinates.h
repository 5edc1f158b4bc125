#pragma once

#include <QPointF>
#include <QRectF>

namespace Tirvelle {

/// Converts between desktop coordinates (origin at the bottom-left of the primary screen, y
/// growing upwards: what all geometry of the application uses) and the window system's global
/// coordinates (origin at the top-left, y growing downwards). Only the X11 boundary converts.
class DesktopCoordinates
{
public:
    /// primaryBottom: the window system's y of the primary screen's bottom edge.
    explicit DesktopCoordinates(qreal primaryBottom = 0)
        : m_primaryBottom(primaryBottom)
    {}

    qreal primaryBottom() const { return m_primaryBottom; }

    /// A pixel's top-left corner in window-system coordinates becomes the top-left corner of
    /// the same pixel in desktop coordinates, so the pixel stays inside the screens it was in.
    QPointF fromNative(const QPointF& point) const;
    QPointF toNative(const QPointF& point) const;
    QRectF fromNative(const QRectF& rect) const;
    QRectF toNative(const QRectF& rect) const;

    bool operator==(const DesktopCoordinates&) const = default;

private:
    qreal m_primaryBottom = 0;
};

} // namespace Tirvelle
