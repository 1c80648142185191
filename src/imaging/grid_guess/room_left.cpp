/*
 * Grows a grid into room its content leaves empty: along each axis, touching cells that stop whole
 * cells short of the far edge get the cells still fitting, and a single full-width column whose
 * small content keeps to one half is cut in two. AxisGuess values are built from the grid so
 * roomForMoreCells can judge each axis, and changes go into a copy that is returned only when
 * something grew.
 */
#include "imaging/grid_guess/room_left.h"

#include <algorithm>
#include <tuple>

namespace tavrel {

namespace {

/// Content along a single cell spanning at most this share of it is small: a spark or a seed.
constexpr int kSmallShare = 4;

/// Whole cells of size that fit after count of them from offset along n pixels.
int cellsLeft(int offset, int size, int count, int n) {
    // For example, n 100, offset 0, size 20 and count 3 give (100 - 60) / 20 = 2 more cells; a
    // non-positive size gives none.
    return size > 0 ? (n - offset - count * size) / size : 0;
}

} // namespace

bool roomForMoreCells(const AxisGuess& cells, const AxisGuess& across, bool alongX, int n) {
    // Columns may grow along any row count, rows only down a single-column strip, and only where
    // cells touch without lines between them.
    return cells.count > 1 && (alongX || across.count == 1) && cells.spacing == 0 && !cells.lined &&
           cellsLeft(cells.offset, cells.size, cells.count, n) > 0;
}

bool contentInOneHalf(const std::vector<int>& counts) {
    const auto n = static_cast<int>(counts.size());
    const auto first = std::find_if(counts.begin(), counts.end(), [](int c) { return c != 0; });
    if (first == counts.end()) {
        return false;
    }
    const auto last = std::find_if(counts.rbegin(), counts.rend(), [](int c) { return c != 0; });
    const auto from = static_cast<int>(first - counts.begin());
    const auto to = n - 1 - static_cast<int>(last - counts.rbegin());
    return (to - from + 1) * kSmallShare <= n && (to < n / 2 || from >= (n + 1) / 2);
}

std::optional<GridParams> cellsIntoTheRoomLeft(const GridParams& grid, const ContentMask& mask) {
    GridParams more = grid;
    bool grown = false;
    // Columns come first; each pass writes to more through the pointers, while the across count is
    // read from the unchanged grid.
    for (auto [count, offset, size, spacing, acrossCount, alongX, n, counts] :
         {std::tuple(&more.columns, grid.sheetOffsetX, &more.frameWidth, grid.horizontalSpacing,
                     grid.rows, true, mask.width, &mask.columnCounts),
          std::tuple(&more.rows, grid.sheetOffsetY, &more.frameHeight, grid.verticalSpacing,
                     grid.columns, false, mask.height, &mask.rowCounts)}) {
        if (alongX && *count == 1 && offset == 0 && *size == n && n % 2 == 0 &&
            contentInOneHalf(*counts)) {
            *count = 2;
            *size = n / 2;
            grown = true;
            continue;
        }
        AxisGuess axis;
        axis.count = static_cast<int>(*count);
        axis.offset = static_cast<int>(offset);
        axis.size = static_cast<int>(*size);
        axis.spacing = static_cast<int>(spacing);
        AxisGuess across;
        across.count = static_cast<int>(acrossCount);
        // The comparison drops frame sizes that do not come back unchanged from the cast to int.
        if (axis.size == *size && roomForMoreCells(axis, across, alongX, n)) {
            *count += cellsLeft(axis.offset, axis.size, axis.count, n);
            grown = true;
        }
    }
    return grown ? std::optional(more) : std::nullopt;
}

} // namespace tavrel
