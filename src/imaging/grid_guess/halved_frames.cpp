#include "imaging/grid_guess/halved_frames.h"

#include "imaging/grid_guess/mask_overlap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tavrel {

namespace {

/// Every other cell looks at least this alike (intersection over union of content)...
constexpr double kAlikeEveryOther = 0.8;
/// ...and neighbouring cells this much less alike, for the cells to be halves of frames.
constexpr double kUnlikeNeighbours = 0.25;
/// Pairs of cells compared at most, spread over the sheet: enough to tell halves from frames.
constexpr int kComparedPairs = 64;

/// Mean intersection over union of the content of cells step cells apart along the axis, over
/// the pairs (a sample spread over the sheet on large sheets) where either holds content; -1
/// without such pairs.
double likenessAt(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                  bool alongX, int step) {
    double sum = 0.0;
    int pairs = 0;
    const int dx = alongX ? step * (cols.size + cols.spacing) : 0;
    const int dy = alongX ? 0 : step * (rows.size + rows.spacing);
    const int rowsCompared = rows.count - (alongX ? 0 : step);
    const int colsCompared = cols.count - (alongX ? step : 0);
    const int all = rowsCompared * colsCompared;
    const int stride = std::max(1, all / kComparedPairs);
    for (int k = 0; k < all; k += stride) {
        const int x0 = cols.offset + k % colsCompared * (cols.size + cols.spacing);
        const int y0 = rows.offset + k / colsCompared * (rows.size + rows.spacing);
        const int length = std::min(x0 + cols.size, mask.width - dx) - x0;
        std::int64_t both = 0;
        std::int64_t either = 0;
        for (int y = y0; y < y0 + rows.size && y + dy < mask.height && length > 0; ++y) {
            const std::uint8_t* a =
                mask.bits.data() + static_cast<std::size_t>(y) * mask.width + x0;
            const std::uint8_t* b =
                mask.bits.data() + static_cast<std::size_t>(y + dy) * mask.width + x0 + dx;
            countOverlap(a, b, length, both, either);
        }
        if (either > 0) {
            sum += static_cast<double>(both) / static_cast<double>(either);
            ++pairs;
        }
    }
    return pairs > 0 ? sum / pairs : -1.0;
}

} // namespace

std::optional<AxisGuess> wholeFrames(const ContentMask& mask, const AxisGuess& cols,
                                     const AxisGuess& rows, bool alongX) {
    const AxisGuess& axis = alongX ? cols : rows;
    if (axis.count < 4 || axis.count % 2 != 0 || axis.spacing != 0 || axis.lined) {
        return std::nullopt;
    }
    const double everyOther = likenessAt(mask, cols, rows, alongX, 2);
    const double neighbours = likenessAt(mask, cols, rows, alongX, 1);
    if (everyOther < kAlikeEveryOther || neighbours > everyOther - kUnlikeNeighbours) {
        return std::nullopt;
    }
    AxisGuess whole = axis;
    whole.size = 2 * axis.size;
    whole.count = axis.count / 2;
    return whole;
}

} // namespace tavrel
