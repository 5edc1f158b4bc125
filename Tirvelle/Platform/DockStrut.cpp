/*
 * Builds dock struts from EWMH property values and clips a monitor by them; fromFull widens the
 * older strut to whole-edge ranges so visibleArea treats both kinds alike, narrowing each edge in
 * 64-bit arithmetic so that large unsigned values cannot overflow.
 */
#include "Tirvelle/Platform/DockStrut.h"

#include <algorithm>

namespace Tirvelle {

namespace {

// Whether the inclusive range [start, end] meets [low, high).
bool meets(std::int64_t start, std::int64_t end, std::int64_t low, std::int64_t high)
{
    // start <= end rejects an inverted range: [10, 20] meets [0, 15), but [20, 10] meets nothing.
    return start <= end && start < high && end >= low;
}

} // namespace

DockStrut DockStrut::fromPartial(std::span<const std::uint32_t, 12> v)
{
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
}

DockStrut DockStrut::fromFull(std::span<const std::uint32_t, 4> v, const QSize& rootSize)
{
    // An empty root gives 0 rather than -1 turned into a huge unsigned value.
    const auto lastX = std::uint32_t(std::max(rootSize.width() - 1, 0));
    const auto lastY = std::uint32_t(std::max(rootSize.height() - 1, 0));
    return {v[0], v[1], v[2], v[3], 0, lastY, 0, lastY, 0, lastX, 0, lastX};
}

QRect DockStrut::visibleArea(const QRect& monitor, const QSize& rootSize,
                             const QList<DockStrut>& struts)
{
    // Edges as half-open pixel ranges: [x0, x1) x [y0, y1).
    const std::int64_t mx0 = monitor.x(), mx1 = std::int64_t(monitor.x()) + monitor.width();
    const std::int64_t my0 = monitor.y(), my1 = std::int64_t(monitor.y()) + monitor.height();
    std::int64_t x0 = mx0, x1 = mx1, y0 = my0, y1 = my1;
    const std::int64_t rootWidth = rootSize.width(), rootHeight = rootSize.height();

    for (const DockStrut& s : struts) {
        if (s.left > 0 && meets(s.leftStartY, s.leftEndY, my0, my1)) {
            const std::int64_t edge = s.left;
            // Only the monitor holding the inner edge shrinks: left 50 sets x0 to 50 on a monitor
            // spanning 0..1920, but not on one spanning 1920..3840.
            if (edge > mx0 && edge <= mx1)
                x0 = std::max(x0, edge);
        }
        if (s.right > 0 && meets(s.rightStartY, s.rightEndY, my0, my1)) {
            // A right width counts from the root's right edge: root width 3840 and right 40 give
            // edge 3800.
            const std::int64_t edge = rootWidth - std::int64_t(s.right);
            if (edge >= mx0 && edge < mx1)
                x1 = std::min(x1, edge);
        }
        if (s.top > 0 && meets(s.topStartX, s.topEndX, mx0, mx1)) {
            const std::int64_t edge = s.top;
            if (edge > my0 && edge <= my1)
                y0 = std::max(y0, edge);
        }
        if (s.bottom > 0 && meets(s.bottomStartX, s.bottomEndX, mx0, mx1)) {
            const std::int64_t edge = rootHeight - std::int64_t(s.bottom);
            if (edge >= my0 && edge < my1)
                y1 = std::min(y1, edge);
        }
    }
    return QRect(int(x0), int(y0), int(std::max<std::int64_t>(x1 - x0, 0)),
                 int(std::max<std::int64_t>(y1 - y0, 0)));
}

} // namespace Tirvelle
