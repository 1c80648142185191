/*
 * Reads a sheet exactly twice as long as wide as two square cells, judging only from the content
 * counts per line along its long axis: one of the two lines at the middle must be empty, and each
 * half must hold content.
 */
#include "imaging/grid_guess/square_pair.h"

#include "imaging/grid_guess/axis_guess.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavrel {

std::optional<GridParams> squarePair(const ContentMask& mask) {
    const bool sideBySide = mask.width == 2 * mask.height;
    if (!sideBySide && mask.height != 2 * mask.width) {
        return std::nullopt;
    }
    // On a 64x32 sheet side is 32, so columns 31 and 32 straddle the parting, and columns 0-31 and
    // 32-63 are the two squares.
    const int side = std::min(mask.width, mask.height);
    if (side < 2 * kMinPitch) {
        return std::nullopt;
    }
    const std::vector<int>& counts = sideBySide ? mask.columnCounts : mask.rowCounts;
    const auto at = [&](int i) { return counts[static_cast<std::size_t>(i)]; };
    // Nothing runs across the line between the squares, and each holds something.
    if (at(side - 1) != 0 && at(side) != 0) {
        return std::nullopt;
    }
    const auto holds = [&](int from) {
        return std::any_of(counts.begin() + from, counts.begin() + from + side,
                           [](int c) { return c != 0; });
    };
    if (!holds(0) || !holds(side)) {
        return std::nullopt;
    }
    GridParams grid;
    grid.frameWidth = side;
    grid.frameHeight = side;
    grid.columns = sideBySide ? 2 : 1;
    grid.rows = sideBySide ? 1 : 2;
    return grid;
}

} // namespace tavrel
