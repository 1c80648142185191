#include "imaging/gap_fold.h"

#include <cstdint>
#include <tuple>

namespace tavrel {

namespace {

/// The empty phases of one pitch: how many, and where the cells start after them when they
/// form exactly one run around the circle of phases.
struct EmptyPhases {
    int count = 0;
    int runs = 0;
    int cellPhase = 0;
};

EmptyPhases emptyPhases(const std::vector<int>& drawn, int pitch, std::vector<std::uint8_t>& held) {
    held.assign(static_cast<std::size_t>(pitch), 0);
    int heldPhases = 0;
    for (const int i : drawn) {
        std::uint8_t& h = held[static_cast<std::size_t>(i % pitch)];
        heldPhases += h == 0 ? 1 : 0;
        h = 1;
        if (heldPhases == pitch) {
            return {};
        }
    }
    EmptyPhases e;
    e.count = pitch - heldPhases;
    for (int k = 0; k < pitch; ++k) {
        const bool emptyBefore = held[static_cast<std::size_t>((k + pitch - 1) % pitch)] == 0;
        if (held[static_cast<std::size_t>(k)] != 0 && emptyBefore) {
            ++e.runs;
            e.cellPhase = k;
        }
    }
    return e;
}

} // namespace

std::optional<GapFold> foldGaps(const std::vector<int>& counts, int minSize, int minCells) {
    const int n = static_cast<int>(counts.size());
    std::vector<int> drawn;
    for (int i = 0; i < n; ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0) {
            drawn.push_back(i);
        }
    }
    if (drawn.empty()) {
        return std::nullopt;
    }
    const int first = drawn.front();
    const int last = drawn.back();
    std::optional<GapFold> best;
    using Score = std::tuple<int, bool>;
    Score bestScore{};
    // The score of each pitch that folds; a best pitch whose neighbour folds as well is not
    // pinned down by the pixels.
    std::vector<std::optional<Score>> scores;
    std::vector<std::uint8_t> held;
    for (int pitch = minSize + 1; (minCells - 1) * pitch <= last - first; ++pitch) {
        scores.resize(static_cast<std::size_t>(pitch + 2));
        const EmptyPhases e = emptyPhases(drawn, pitch, held);
        if (e.runs != 1 || pitch - e.count < minSize) {
            continue;
        }
        const int gap = e.count;
        const int offset = first - (((first - e.cellPhase) % pitch) + pitch) % pitch;
        const int count = (last - offset) / pitch + 1;
        const int end = offset + count * pitch - gap;
        if (offset < 0 || count < minCells || end > n) {
            continue;
        }
        // Sprites reach the edges of their cells in some frames, and only at the right pitch
        // do those edges line up.
        int touches = 0;
        for (int c = 0; c < count; ++c) {
            const int start = offset + c * pitch;
            touches += counts[static_cast<std::size_t>(start)] != 0 ? 1 : 0;
            touches += counts[static_cast<std::size_t>(start + pitch - gap - 1)] != 0 ? 1 : 0;
        }
        const bool even = n - end == offset;
        // Only the two cells that bound the fold reach its edges: the edges show only in
        // margins as wide at both ends.
        if (touches <= 2 && !even) {
            continue;
        }
        const Score score{touches, even};
        scores[static_cast<std::size_t>(pitch)] = score;
        if (!best || score > bestScore) {
            best = GapFold{pitch, gap, offset, count, even};
            bestScore = score;
        }
    }
    if (best && (scores[static_cast<std::size_t>(best->pitch - 1)] == bestScore ||
                 scores[static_cast<std::size_t>(best->pitch + 1)] == bestScore)) {
        return std::nullopt;
    }
    return best;
}

} // namespace tavrel
