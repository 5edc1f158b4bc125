#pragma once

#include <QSizeF>

namespace Tirvelle {

/// The cell side and the spacing of a grid style, in points, and how far below a widget
/// window's top edge the hover overlay's dots button sits under it.
struct GridMetrics
{
    double cellSize = 0;
    double spacing = 0;
    double dotsTopPadding = 0;

    /// The metrics of the `sonoma` grid style.
    static constexpr GridMetrics sonoma() { return {165.2, 15, 2.5}; }
    /// The metrics of every other grid style.
    static constexpr GridMetrics tirvelle() { return {155, 20, 0}; }

    /// The size of a footprint of `columns` × `rows` cells with the spacing between them.
    QSizeF footprintSize(int columns, int rows) const
    {
        return {columns * cellSize + (columns - 1) * spacing,
                rows * cellSize + (rows - 1) * spacing};
    }

    bool operator==(const GridMetrics&) const = default;
};

} // namespace Tirvelle
