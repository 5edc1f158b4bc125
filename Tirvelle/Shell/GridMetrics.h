#pragma once

#include <QSizeF>

namespace Tirvelle {

/// The cell side and the spacing of a grid style, in points.
struct GridMetrics
{
    double cellSize = 0;
    double spacing = 0;

    /// The metrics of the `sonoma` grid style.
    static constexpr GridMetrics sonoma() { return {165.2, 15}; }
    /// The metrics of every other grid style.
    static constexpr GridMetrics tirvelle() { return {155, 20}; }

    /// The size of a footprint of `columns` × `rows` cells with the spacing between them.
    QSizeF footprintSize(int columns, int rows) const
    {
        return {columns * cellSize + (columns - 1) * spacing,
                rows * cellSize + (rows - 1) * spacing};
    }

    bool operator==(const GridMetrics&) const = default;
};

} // namespace Tirvelle
