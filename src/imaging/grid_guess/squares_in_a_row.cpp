#include "imaging/grid_guess/squares_in_a_row.h"

#include "imaging/grid_guess/axis_guess.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavrel {

namespace {

/// The most squares in a row taken for frames without any repetition to show them.
constexpr int kMostSquares = 6;
/// Lines either side of the one between two squares where the pictures may thin out...
constexpr int kNearLine = 4;
/// ...to at most a twelfth of the fullest line.
constexpr int kThinShare = 12;

} // namespace

std::optional<GridParams> squaresInARow(const ContentMask& mask) {
    const bool sideBySide = mask.width > mask.height;
    const int side = std::min(mask.width, mask.height);
    const int length = std::max(mask.width, mask.height);
    if (side < 2 * kMinPitch || length % side != 0 || length / side < 2 ||
        length / side > kMostSquares) {
        return std::nullopt;
    }
    const int squares = length / side;
    const std::vector<int>& counts = sideBySide ? mask.columnCounts : mask.rowCounts;
    const auto at = [&](int i) { return counts[static_cast<std::size_t>(i)]; };
    const int peak = *std::max_element(counts.begin(), counts.end());
    for (int k = 0; k < squares; ++k) {
        // Little but faint dust or a shadow's edge runs across the lines near the one before a
        // square, and each holds something.
        if (k > 0) {
            int thinnest = peak;
            for (int i = k * side - kNearLine; i < k * side + kNearLine; ++i) {
                thinnest = std::min(thinnest, at(i));
            }
            if (thinnest * kThinShare > peak) {
                return std::nullopt;
            }
        }
        const auto from = counts.begin() + k * side;
        if (std::all_of(from, from + side, [](int c) { return c == 0; })) {
            return std::nullopt;
        }
    }
    GridParams grid;
    grid.frameWidth = side;
    grid.frameHeight = side;
    grid.columns = sideBySide ? squares : 1;
    grid.rows = sideBySide ? 1 : squares;
    return grid;
}

} // namespace tavrel
