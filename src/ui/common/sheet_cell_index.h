#pragma once

#include "model/frame_rect.h"

#include <QMarginsF>
#include <QRectF>

#include <cstddef>
#include <vector>

namespace tavrel {

/// Finds the cells of a list whose painting touches an area, without visiting every cell
/// when the list is a regular grid (as calculateFrames makes it). Built once per list; the
/// list must outlive the index and must not change.
class SheetCellIndex {
public:
    /// reach: how far a cell's painting extends beyond its rectangle on each side (outline
    /// width, label).
    SheetCellIndex(const std::vector<FrameRect>& cells, const QMarginsF& reach);

    /// Positions in the list of every cell whose painting may touch area, in list order. Never
    /// misses a cell; may include one whose reach only just touches the area.
    void cellsTouching(const QRectF& area, std::vector<std::size_t>& out) const;

    /// True when the list was recognised as a regular grid and queries skip unseen cells.
    bool isRegularGrid() const { return m_regular; }

private:
    bool touches(const FrameRect& cell, const QRectF& area) const;
    bool detectGrid();

    const std::vector<FrameRect>& m_cells;
    QMarginsF m_reach;
    bool m_regular = false;
    std::size_t m_columns = 0;
    std::size_t m_rows = 0;
    double m_x0 = 0;
    double m_y0 = 0;
    double m_stepX = 0;
    double m_stepY = 0;
    double m_width = 0;
    double m_height = 0;
};

} // namespace tavrel
