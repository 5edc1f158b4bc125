#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>

namespace Tirvelle {

/// Where the colour panel's frame of `size` goes in `room` (the visible part of the screen):
/// beside, before or above or below the first of `keepClear` (the popover it was opened from),
/// first where it covers none of them (the popover's widget is the second), then where it
/// covers the first only not; with no such place, inside `room` to the first's right.
inline QPoint colorPanelPlace(const QList<QRect>& keepClear, QSize size, const QRect& room)
{
    constexpr int gap = 8;
    if (keepClear.isEmpty())
        return room.topLeft();
    const QRect from = keepClear.first();
    const auto into = [&](int at, int low, int high, int length) {
        return std::max(low, std::min(at, high - length + 1));
    };
    const int alongY = into(from.top(), room.top(), room.bottom(), size.height());
    const int alongX = into(from.left(), room.left(), room.right(), size.width());
    const std::array<QPoint, 4> beside = {
        QPoint(from.right() + 1 + gap, alongY),
        QPoint(from.left() - gap - size.width(), alongY),
        QPoint(alongX, from.top() - gap - size.height()),
        QPoint(alongX, from.bottom() + 1 + gap),
    };
    for (const qsizetype kept : {keepClear.size(), qsizetype(1)}) {
        for (const QPoint& at : beside) {
            const QRect frame(at, size);
            if (room.contains(frame) &&
                std::none_of(keepClear.cbegin(), keepClear.cbegin() + kept,
                             [&](const QRect& clear) { return clear.intersects(frame); }))
                return at;
        }
    }
    return {into(beside.front().x(), room.left(), room.right(), size.width()), alongY};
}

} // namespace Tirvelle
