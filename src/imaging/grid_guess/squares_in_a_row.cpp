#include "imaging/grid_guess/squares_in_a_row.h"

#include "imaging/grid_guess/axis_guess.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace tavrel {

namespace {

/// The most squares in a row taken for frames without any repetition to show them.
constexpr int kMostSquares = 6;
/// Lines either side of the one between two squares where the pictures may thin out...
constexpr int kNearLine = 4;
/// ...to at most an eighth of the fullest line.
constexpr int kThinShare = 8;
/// Each square holds a picture, not a stray speck: at least this share of the fullest square's
/// content.
constexpr int kSpeckShare = 32;

} // namespace

bool partedAt(const std::vector<int>& counts, int line) {
    const int n = static_cast<int>(counts.size());
    const int peak = *std::max_element(counts.begin(), counts.end());
    int thinnest = peak;
    for (int i = std::max(0, line - kNearLine); i < std::min(n, line + kNearLine); ++i) {
        thinnest = std::min(thinnest, counts[static_cast<std::size_t>(i)]);
    }
    return thinnest * kThinShare <= peak;
}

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
    std::vector<long> content(static_cast<std::size_t>(squares), 0);
    for (int k = 0; k < squares; ++k) {
        // Little but faint dust or a shadow's edge runs across the lines near the one before a
        // square.
        if (k > 0 && !partedAt(counts, k * side)) {
            return std::nullopt;
        }
        const auto from = counts.begin() + k * side;
        content[static_cast<std::size_t>(k)] = std::accumulate(from, from + side, 0L);
    }
    const long fullest = *std::max_element(content.begin(), content.end());
    if (fullest == 0 || std::any_of(content.begin(), content.end(),
                                    [&](long c) { return c * kSpeckShare < fullest; })) {
        return std::nullopt;
    }
    GridParams grid;
    grid.frameWidth = side;
    grid.frameHeight = side;
    grid.columns = sideBySide ? squares : 1;
    grid.rows = sideBySide ? 1 : squares;
    return grid;
}

} // namespace tavrel
