/*
 * Answers which cells' painted extent, their rectangle widened by the reach margins, meets a query
 * rectangle. The constructor calls `detectGrid`, which accepts the list only if it is row-major
 * with the same number of cells per row, constant x and y steps, and one cell size, all within
 * kTolerance. For a grid, `cellsTouching` turns the query into column and row ranges with
 * `stepRange` and tests only those cells with `touches`. Otherwise it tests every cell. Both paths
 * return indices in ascending order.
 */
#include "ui/common/sheet_cell_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrel {

namespace {

// Grid positions are sums of doubles; a cell that lies this close to where the grid puts it
// counts as on the grid. Queries widen their range by a whole cell, so this never loses one.
constexpr double kTolerance = 1e-3;

bool near(double a, double b) {
    return std::abs(a - b) <= kTolerance;
}

// The steps k (0..count-1) with lo <= k * step <= hi, widened by one on each side.
std::pair<std::size_t, std::size_t> stepRange(double lo, double hi, double step,
                                              std::size_t count) {
    // {1, 0} marks an empty range: first greater than last, which the caller checks.
    if (count == 0 || lo > hi) {
        return {1, 0};
    }
    double first = 0;
    double last = 0;
    // For lo 35, hi 95 and step 20: ceil(1.75) = 2 and floor(4.75) = 4, widened below to 1..5.
    if (step > 0) {
        first = std::ceil(lo / step);
        last = std::floor(hi / step);
    } else if (step < 0) {
        first = std::ceil(hi / step);
        last = std::floor(lo / step);
    } else {
        // With a zero step every k sits at 0, so either all steps are in range or none are.
        if (lo > 0 || hi < 0) {
            return {1, 0};
        }
        return {0, count - 1};
    }
    const double maxIndex = static_cast<double>(count - 1);
    // Clamping first into [0, count] and last into [-1, count - 1] makes a range lying wholly
    // outside come out empty. With count 3 and steps 5..7 widened to 4..8, first is 3 and last is
    // 2.
    first = std::clamp(first - 1, 0.0, maxIndex + 1);
    last = std::clamp(last + 1, -1.0, maxIndex);
    if (!std::isfinite(first) || !std::isfinite(last) || first > last) {
        return {1, 0};
    }
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

} // namespace

SheetCellIndex::SheetCellIndex(const std::vector<FrameRect>& cells, const QMarginsF& reach)
    : m_cells(cells), m_reach(reach) {
    m_regular = detectGrid();
}

bool SheetCellIndex::detectGrid() {
    const std::size_t n = m_cells.size();
    if (n == 0) {
        return false;
    }
    const FrameRect& first = m_cells.front();
    std::size_t columns = 1;
    // The column count is the run of leading cells that share the first cell's `row` value.
    while (columns < n && m_cells[columns].row == first.row) {
        ++columns;
    }
    // For example, 10 cells with 4 in the first row cannot form full rows, so the list is scanned
    // linearly.
    if (n % columns != 0) {
        return false;
    }
    m_columns = columns;
    m_rows = n / columns;
    m_x0 = first.left;
    m_y0 = first.top;
    m_width = first.width();
    m_height = first.height();
    // Steps are taken from cell 1 and from the first cell of row 1; a single column or row gets
    // step 0.
    m_stepX = m_columns > 1 ? m_cells[1].left - m_x0 : 0.0;
    m_stepY = m_rows > 1 ? m_cells[m_columns].top - m_y0 : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const FrameRect& cell = m_cells[i];
        const double c = static_cast<double>(i % m_columns);
        const double r = static_cast<double>(i / m_columns);
        // Every cell must sit at its predicted position and size; one mismatch falls back to the
        // linear scan.
        if (!near(cell.left, m_x0 + c * m_stepX) || !near(cell.top, m_y0 + r * m_stepY) ||
            !near(cell.width(), m_width) || !near(cell.height(), m_height)) {
            return false;
        }
    }
    return std::isfinite(m_stepX) && std::isfinite(m_stepY);
}

bool SheetCellIndex::touches(const FrameRect& cell, const QRectF& area) const {
    // min and max make a cell with negative width or height span the same interval as its mirror
    // image.
    const double x0 = std::min(cell.left, cell.right()) - m_reach.left();
    const double x1 = std::max(cell.left, cell.right()) + m_reach.right();
    const double y0 = std::min(cell.top, cell.bottom()) - m_reach.top();
    const double y1 = std::max(cell.top, cell.bottom()) + m_reach.bottom();
    // Inclusive comparisons, so a reach that just meets the area's edge counts as touching.
    return x0 <= area.right() && x1 >= area.left() && y0 <= area.bottom() && y1 >= area.top();
}

void SheetCellIndex::cellsTouching(const QRectF& area, std::vector<std::size_t>& out) const {
    out.clear();
    if (!m_regular) {
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (touches(m_cells[i], area)) {
                out.push_back(i);
            }
        }
        return;
    }
    // Column c spans x0 + c * stepX + [min(0, w) - reach, max(0, w) + reach].
    const double ax0 = std::min(0.0, m_width) - m_reach.left();
    const double ax1 = std::max(0.0, m_width) + m_reach.right();
    const double ay0 = std::min(0.0, m_height) - m_reach.top();
    const double ay1 = std::max(0.0, m_height) + m_reach.bottom();
    // Column c touches the area when c * stepX lies in [left - x0 - ax1, right - x0 - ax0], which
    // is exactly the interval passed to `stepRange`.
    const auto [c0, c1] =
        stepRange(area.left() - m_x0 - ax1, area.right() - m_x0 - ax0, m_stepX, m_columns);
    const auto [r0, r1] =
        stepRange(area.top() - m_y0 - ay1, area.bottom() - m_y0 - ay0, m_stepY, m_rows);
    if (c0 > c1 || r0 > r1) {
        return;
    }
    // Candidates are retested exactly because the ranges were widened by a step; looping row by
    // row keeps list order.
    for (std::size_t r = r0; r <= r1; ++r) {
        for (std::size_t c = c0; c <= c1; ++c) {
            const std::size_t i = r * m_columns + c;
            if (touches(m_cells[i], area)) {
                out.push_back(i);
            }
        }
    }
}

} // namespace tavrel
