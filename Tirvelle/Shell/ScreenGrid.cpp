/*
 * Lays a grid of cells over one screen and finds where a widget footprint of whole cells can go.
 * The constructor counts rows from the visible frame's height and columns from the full frame's
 * width. gridPositions orders the cells in bands two columns wide. freeOrigins walks that order,
 * builds each footprint's frame relative to the screen, and keeps the frames that meet no occupied
 * rectangle. freeOrigin takes the first of these, and nearest picks the candidate closest to a
 * point.
 */
#include "Tirvelle/Shell/ScreenGrid.h"

#include <algorithm>
#include <cmath>

namespace Tirvelle {

namespace {

// Counts stop at the first n that reaches the edge; without a positive step there is none.
int rowCount(double height, double cell, double spacing)
{
    // The negated test also rejects a NaN step. A non-finite height would never end the loop.
    if (!(cell + spacing > 0) || !std::isfinite(height))
        return 0;
    int n = 0;
    // Counts cell-plus-gap steps until they pass the height. For height 1000, cell 155 and spacing
    // 20, the step is 175: 875 < 1000 but 1050 does not, so 6 rows, the last partly off the
    // screen.
    while (height > n * (cell + spacing))
        ++n;
    return n;
}

int columnCount(double width, double cell, double spacing)
{
    if (!(cell + spacing > 0) || !std::isfinite(width))
        return 0;
    int n = 0;
    // n cells take n widths and n - 1 gaps. For width 1920, cell 155 and spacing 20: 11 give 1905
    // < 1920 and 12 give 2080, so 12 columns.
    while (width > n * cell + (n - 1) * spacing)
        ++n;
    return n;
}

} // namespace

ScreenGrid::ScreenGrid(const Screen& screen, double cellSize, double spacing)
    : m_screen(screen)
    , m_cellSize(cellSize)
    , m_spacing(spacing)
    , m_rows(rowCount(screen.visibleFrame.height(), cellSize, spacing))
    , m_columns(columnCount(screen.frame.width(), cellSize, spacing))
{}

ScreenGrid::ScreenGrid(const Screen& screen, const GridMetrics& metrics)
    : ScreenGrid(screen, metrics.cellSize, metrics.spacing)
{}

QPointF ScreenGrid::gridCellOrigin(int row, int column) const
{
    const double visibleMaxY = m_screen.visibleFrame.y() + m_screen.visibleFrame.height();
    // One gap comes before the first column. y counts down from the top of the visible frame: row
    // 1 with cell 155 and spacing 20 lies 155 + 40.4 below that top, plus the 2-point lift.
    return {m_screen.frame.x() + column * m_cellSize + (column + 1) * m_spacing,
            visibleMaxY + 2 - (row * m_cellSize + (row + 1) * m_spacing * 1.01)};
}

QRectF ScreenGrid::relativeWidgetFrame(int row, int column, int columns, int rows) const
{
    const double width = columns * m_cellSize + (columns - 1) * m_spacing;
    const double height = rows * m_cellSize + (rows - 1) * m_spacing;
    const QPointF topLeft = gridCellOrigin(row, column);
    // The bottom edge is the top minus the height. Its offset is taken from the visible frame's
    // bottom, and x from the full frame's left.
    return {topLeft.x() - m_screen.frame.x(), (topLeft.y() - height) - m_screen.visibleFrame.y(),
            width, height};
}

QList<GridPosition> ScreenGrid::gridPositions() const
{
    QList<GridPosition> positions;
    // A band holds bandWidth columns of every row. With 2 rows and 4 columns the order is (0,0)
    // (0,1) (1,0) (1,1) (0,2) (0,3) (1,2) (1,3).
    const int band = m_rows * bandWidth;
    for (int i = 0; i < m_rows * m_columns; ++i) {
        const int k = i % band;
        const GridPosition position{k / bandWidth, (i / band) * bandWidth + k % bandWidth};
        // A cell that falls past the last column is dropped.
        if (position.column < m_columns)
            positions.append(position);
    }
    return positions;
}

QList<QPointF> ScreenGrid::candidateOrigins(int footprintRows) const
{
    const double visibleMaxY = m_screen.visibleFrame.y() + m_screen.visibleFrame.height();
    const double footprintHeight = footprintRows * m_cellSize + (footprintRows - 1) * m_spacing;
    QList<QPointF> origins;
    for (const GridPosition& p : gridPositions()) {
        // Uses the same corner formula as gridCellOrigin, lowered by the footprint's height. It is
        // in desktop coordinates and is not checked against the grid's edges.
        origins.append({m_screen.frame.x() + p.column * m_cellSize + (p.column + 1) * m_spacing,
                        visibleMaxY + 2 - ((p.row + 1) * m_spacing * 1.01 + p.row * m_cellSize) -
                            footprintHeight});
    }
    return origins;
}

QPointF ScreenGrid::freeOrigin(int columns, int rows, const QList<QRectF>& occupied) const
{
    const QList<QPointF> free = freeOrigins(columns, rows, occupied);
    // When nothing is free, the top-left cell's frame, with the same lift, is used even though it
    // is occupied.
    return free.isEmpty() ? relativeWidgetFrame(0, 0, columns, rows)
                                .translated(0, m_screen.visibleFrame.y() - m_screen.frame.y())
                                .topLeft()
                          : free.first();
}

QList<QPointF> ScreenGrid::freeOrigins(int columns, int rows, const QList<QRectF>& occupied) const
{
    // The grid measures heights from the visible frame, windows from the frame: compare on the
    // windows' basis, or a dock would shift every cell.
    const double lift = m_screen.visibleFrame.y() - m_screen.frame.y();
    QList<QPointF> free;
    for (const GridPosition& position : gridPositions()) {
        // The footprint must end before the last counted row and column. With 6 rows, a 2-row
        // footprint may start at rows 0 to 3, since 3 + 2 = 5 < 6, but not at row 4.
        if (position.row + rows >= m_rows || position.column + columns >= m_columns)
            continue;
        const QRectF candidate =
            relativeWidgetFrame(position.row, position.column, columns, rows).translated(0, lift);
        if (isFree(candidate, occupied))
            free.append(candidate.topLeft());
    }
    return free;
}

bool ScreenGrid::isFree(const QRectF& footprint, const QList<QRectF>& occupied)
{
    // Equality also counts an identical rectangle as meeting, which intersects alone misses when
    // the two have no area.
    return std::none_of(occupied.begin(), occupied.end(),
                        [&](const QRectF& r) { return r.intersects(footprint) || r == footprint; });
}

std::optional<QPointF> ScreenGrid::nearest(const QList<QPointF>& candidates, const QPointF& origin)
{
    std::optional<QPointF> best;
    double bestDistance = 0;
    for (const QPointF& candidate : candidates) {
        // Straight-line distance between the two points.
        const double distance = std::sqrt(std::pow(candidate.y() - origin.y(), 2) +
                                          std::pow(candidate.x() - origin.x(), 2));
        // Strictly nearer only: the earlier of equal distances stays, as a stable sort keeps it.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Tirvelle
