#include "imaging/grid_guess/halved_frames.h"

#include "imaging/grid_guess/mask_overlap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tavrel {

namespace {

/// The two cells of a pair overlap at most this share of what the same cell of neighbouring
/// pairs does, for the pairs to be frames as likely as the cells (alternating frames of one
/// picture overlap more)...
constexpr double kHalvesShare = 0.6;
/// ...and the same half of neighbouring pairs at least this alike (intersection over union of
/// content), the two halves of a pair at most this share of that, for the pairs to be the
/// likelier frames...
constexpr double kAlikeAcrossPairs = 0.5;
constexpr double kUnlikeHalves = 0.5;
/// ...or else every other cell at least this alike and neighbouring cells this much less.
constexpr double kAlikeEveryOther = 0.8;
constexpr double kUnlikeNeighbours = 0.25;
/// Pairs of cells compared at most, spread over the sheet: enough to tell halves from frames.
constexpr int kComparedPairs = 64;

/// Mean intersection over union of the content of cells step cells apart along the axis, the
/// first of each pair at every other cell from the first when pairedOnly, over the pairs (a sample
/// spread over the sheet on large sheets) where either holds content; -1 without such pairs.
double likenessAt(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                  bool alongX, int step, bool pairedOnly) {
    double sum = 0.0;
    int pairs = 0;
    const int dx = alongX ? step * (cols.size + cols.spacing) : 0;
    const int dy = alongX ? 0 : step * (rows.size + rows.spacing);
    const int rowsCompared = rows.count - (alongX ? 0 : step);
    const int colsCompared = cols.count - (alongX ? step : 0);
    const int all = rowsCompared * colsCompared;
    const int stride = std::max(1, all / kComparedPairs);
    for (int k = 0; k < all; k += stride) {
        const int c = k % colsCompared;
        const int r = k / colsCompared;
        if (pairedOnly && (alongX ? c : r) % 2 != 0) {
            continue;
        }
        const int x0 = cols.offset + c * (cols.size + cols.spacing);
        const int y0 = rows.offset + r * (rows.size + rows.spacing);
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

HalvesVerdict halvesOfFrames(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                             bool alongX) {
    const AxisGuess& axis = alongX ? cols : rows;
    if (axis.count < 4 || axis.count % 2 != 0 || axis.spacing != 0 || axis.lined) {
        return {};
    }
    const double withinPairs = likenessAt(mask, cols, rows, alongX, 1, true);
    const double acrossPairs = likenessAt(mask, cols, rows, alongX, 2, true);
    // Every other cell looking nearly the same, neighbours (halves of one frame or of two) much
    // less so, tells halves of symmetric pictures such as crosses.
    const double everyOther = likenessAt(mask, cols, rows, alongX, 2, false);
    const double neighbours = likenessAt(mask, cols, rows, alongX, 1, false);
    const bool symmetricHalves =
        everyOther >= kAlikeEveryOther && neighbours <= everyOther - kUnlikeNeighbours;
    const bool unlikeHalves =
        withinPairs >= 0.0 && acrossPairs > 0.0 && withinPairs <= acrossPairs * kHalvesShare;
    if (!symmetricHalves && !unlikeHalves) {
        return {};
    }
    HalvesVerdict verdict;
    verdict.whole = axis;
    verdict.whole->size = 2 * axis.size;
    verdict.whole->count = axis.count / 2;
    // The halves of one figure overlap far less than one half does from frame to frame.
    verdict.likelier = symmetricHalves || (acrossPairs >= kAlikeAcrossPairs &&
                                           withinPairs <= acrossPairs * kUnlikeHalves);
    return verdict;
}

} // namespace tavrel
