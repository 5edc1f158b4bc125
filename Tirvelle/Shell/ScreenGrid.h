#pragma once

#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/GridMetrics.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace Tirvelle {

/// A cell of a screen's grid: rows count down from the top, columns right from the left.
struct GridPosition
{
    Q_GADGET
    Q_PROPERTY(int row MEMBER row)
    Q_PROPERTY(int column MEMBER column)

public:
    int row = 0;
    int column = 0;

    bool operator==(const GridPosition&) const = default;
};

/// The grid laid over one screen, in desktop coordinates (y up): rows hang from the top of
/// the visible frame, columns start at the left edge of the full frame. The row and column
/// counts are the first that reach or pass the edge, so the last row and column may stand
/// partly off the screen. Made when needed, not kept.
class ScreenGrid
{
public:
    static constexpr int bandWidth = 2;

    ScreenGrid(const Screen& screen, double cellSize, double spacing);
    ScreenGrid(const Screen& screen, const GridMetrics& metrics);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const Screen& screen() const { return m_screen; }
    double cellSize() const { return m_cellSize; }
    double spacing() const { return m_spacing; }

    /// The top-left corner of a cell. Rows are 1.01 spacings apart and the grid is lifted by
    /// 2 pt, as the grid has always been drawn.
    QPointF gridCellOrigin(int row, int column) const;
    /// The frame of a footprint whose top-left cell is (row, column), its origin measured from
    /// the full frame's left edge and the visible frame's bottom edge.
    QRectF relativeWidgetFrame(int row, int column, int columns, int rows) const;
    /// Every position in band order: two columns at a time, row by row, left cell first.
    QList<GridPosition> gridPositions() const;
    /// The bottom-left corners a footprint `footprintRows` cells high can take, one per grid
    /// position in band order, including those that run past the last row or column.
    QList<QPointF> candidateOrigins(int footprintRows) const;

    /// Where a footprint of `columns` x `rows` cells goes: the first position in band order
    /// whose footprint ends before the last row and column the grid counts and meets none of
    /// `occupied`; the top-left cell when there is none. Origins and rectangles are relative to
    /// the screen's frame, as windows store them.
    QPointF freeOrigin(int columns, int rows, const QList<QRectF>& occupied) const;
    /// Every origin `freeOrigin` may choose, in band order; empty when the grid is full.
    QList<QPointF> freeOrigins(int columns, int rows, const QList<QRectF>& occupied) const;
    /// Whether `footprint` meets none of `occupied` (rectangles that only touch do not meet).
    static bool isFree(const QRectF& footprint, const QList<QRectF>& occupied);

    /// The candidate nearest to `origin`; among equally near ones the earliest.
    static std::optional<QPointF> nearest(const QList<QPointF>& candidates, const QPointF& origin);

private:
    Screen m_screen;
    double m_cellSize = 0;
    double m_spacing = 0;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace Tirvelle
