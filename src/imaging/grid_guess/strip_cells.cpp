#include "imaging/grid_guess/strip_cells.h"

#include "imaging/grid_guess/axis_spacing.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace tavrel {

namespace {

/// Strips needed to agree on the cells, and more than half of those with a say.
constexpr int kAgreeingStrips = 2;

/// The content pixels per line along the axis within one strip of the other axis.
std::vector<int> stripCounts(const ContentMask& mask, int from, int to, bool alongX) {
    std::vector<int> counts(static_cast<std::size_t>(alongX ? mask.width : mask.height), 0);
    for (int y = alongX ? from : 0; y < (alongX ? to : mask.height); ++y) {
        const std::uint8_t* line = mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
        for (int x = alongX ? 0 : from; x < (alongX ? mask.width : to); ++x) {
            counts[static_cast<std::size_t>(alongX ? x : y)] += line[x];
        }
    }
    return counts;
}

} // namespace

std::optional<AxisGuess> stripCells(const ContentMask& mask, const AxisGuess& across, bool alongX,
                                    int minLines) {
    const int extent = alongX ? mask.height : mask.width;
    const int n = alongX ? mask.width : mask.height;
    std::vector<AxisGuess> found;
    int judging = 0;
    for (int k = 0; k < across.count; ++k) {
        const int from = across.offset + k * (across.size + across.spacing);
        const int to = std::min(from + across.size, extent);
        if (from >= to) {
            break;
        }
        const auto cells = guessAxis(stripCounts(mask, from, to, alongX),
                                     alongX ? mask.lineColumns : mask.lineRows, minLines);
        if (!cells || (cells->count == 1 && cells->offset == 0 && cells->size == n)) {
            continue; // no content, or content from end to end: no say on the cells
        }
        ++judging;
        if (cells->count > 1) {
            found.push_back(*cells);
        }
    }
    // A strip whose frames look alike in pairs shows cells twice as large: it agrees with the
    // finer cells too.
    const auto agrees = [](const AxisGuess& coarse, const AxisGuess& fine) {
        const int pitch = fine.size + fine.spacing;
        return coarse.offset == fine.offset && coarse.spacing == fine.spacing &&
               (coarse.size + coarse.spacing) % pitch == 0 &&
               coarse.size == (coarse.size + coarse.spacing) - pitch + fine.size;
    };
    std::optional<AxisGuess> best;
    int bestVotes = 0;
    for (const AxisGuess& candidate : found) {
        int votes = 0;
        AxisGuess most = candidate;
        for (const AxisGuess& other : found) {
            votes += agrees(other, candidate) ? 1 : 0;
            // Strips whose last cells are empty count fewer cells of the same layout.
            if (sameCells(other, candidate) ||
                (other.offset == candidate.offset && other.size == candidate.size &&
                 other.spacing == candidate.spacing)) {
                most.count = std::max(most.count, other.count);
            }
        }
        if (votes > bestVotes || (votes == bestVotes && best && most.size < best->size)) {
            best = most;
            bestVotes = votes;
        }
    }
    return best && bestVotes >= kAgreeingStrips && 2 * bestVotes > judging ? best : std::nullopt;
}

} // namespace tavrel
