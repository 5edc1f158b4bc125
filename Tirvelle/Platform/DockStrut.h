#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <span>

namespace Tirvelle {

/// The screen edge a dock reserves (EWMH `_NET_WM_STRUT_PARTIAL`), in root-window pixels:
/// each width counts from the root window's edge, each range is inclusive.
struct DockStrut
{
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    std::uint32_t leftStartY = 0;
    std::uint32_t leftEndY = 0;
    std::uint32_t rightStartY = 0;
    std::uint32_t rightEndY = 0;
    std::uint32_t topStartX = 0;
    std::uint32_t topEndX = 0;
    std::uint32_t bottomStartX = 0;
    std::uint32_t bottomEndX = 0;

    /// From the 12 values of `_NET_WM_STRUT_PARTIAL`.
    static DockStrut fromPartial(std::span<const std::uint32_t, 12> values);
    /// From the 4 values of the older `_NET_WM_STRUT`, which reserve whole edges.
    static DockStrut fromFull(std::span<const std::uint32_t, 4> values, const QSize& rootSize);

    /// What the struts leave of one monitor. A strut shrinks only the monitor whose area holds
    /// the strut's inner edge and meets its range, so a dock on one monitor leaves the monitors
    /// beside it alone (the single EWMH work area would shrink them all).
    static QRect visibleArea(const QRect& monitor, const QSize& rootSize,
                             const QList<DockStrut>& struts);

    bool operator==(const DockStrut&) const = default;
};

} // namespace Tirvelle
