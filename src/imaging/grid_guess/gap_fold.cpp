#include "imaging/grid_guess/gap_fold.h"

#include <algorithm>
#include <cstdlib>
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

/// A run of lines holding content, first and last line.
struct Run {
    int first;
    int last;
};

/// Runs that may fold into more spans of phases than this share of the pitch are marked on the
/// circle of phases rather than sorted.
constexpr int kSortedSpans = 4;
/// How far, in pixels, a pitch measured by repetition may be off the one its gaps show.
constexpr int kNudge = 2;

/// The empty phases of the runs folded onto the pitch, each marked where it starts and ends
/// and summed along the circle: a pass over the phases, whatever the number of runs.
EmptyPhases scanPhases(const std::vector<Run>& runs, int pitch, std::vector<int>& marks) {
    marks.assign(static_cast<std::size_t>(pitch) + 1, 0);
    for (const Run& run : runs) {
        if (run.last - run.first + 1 >= pitch) {
            return {}; // every phase held
        }
        const int from = run.first % pitch;
        const int to = run.last % pitch;
        ++marks[static_cast<std::size_t>(from)];
        --marks[static_cast<std::size_t>(to) + 1];
        if (from > to) {
            ++marks[0];
            --marks[static_cast<std::size_t>(pitch)];
        }
    }
    // A run of empty phases ends where a held phase follows an empty one (around the circle:
    // phase 0 follows the last).
    EmptyPhases e;
    int open = 0;
    bool heldBefore = true;
    bool heldFirst = false;
    for (int k = 0; k < pitch; ++k) {
        open += marks[static_cast<std::size_t>(k)];
        const bool held = open > 0;
        if (k == 0) {
            heldFirst = held;
        } else if (held && !heldBefore) {
            ++e.runs;
            e.cellPhase = k;
        }
        e.count += held ? 0 : 1;
        heldBefore = held;
    }
    if (heldFirst && !heldBefore) {
        ++e.runs;
        e.cellPhase = 0;
    }
    return e;
}

/// The empty phases of the runs folded onto the pitch, as spans of held phases sorted by where
/// they start: the phases past the end of the spans so far and before the next span; those
/// after the last span run on into those before the first.
EmptyPhases sortPhases(const std::vector<Run>& runs, int pitch, std::vector<Run>& spans) {
    spans.clear();
    for (const Run& run : runs) {
        if (run.last - run.first + 1 >= pitch) {
            return {}; // every phase held
        }
        const int from = run.first % pitch;
        const int to = run.last % pitch;
        if (from <= to) {
            spans.push_back({from, to});
        } else {
            spans.push_back({from, pitch - 1});
            spans.push_back({0, to});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });
    EmptyPhases e;
    int reach = spans.front().last;
    for (std::size_t k = 1; k < spans.size(); ++k) {
        if (spans[k].first > reach + 1) {
            e.count += spans[k].first - reach - 1;
            ++e.runs;
            e.cellPhase = spans[k].first;
        }
        reach = std::max(reach, spans[k].last);
    }
    const int wrapped = pitch - 1 - reach + spans.front().first;
    if (wrapped > 0) {
        e.count += wrapped;
        ++e.runs;
        e.cellPhase = spans.front().first;
    }
    return e;
}

/// Whether each of count cells of size lines, pitch apart from offset, holds part of a run.
bool everyCellHolds(const std::vector<Run>& runs, int offset, int pitch, int size, int count) {
    std::size_t k = 0;
    for (int c = 0; c < count; ++c) {
        const int start = offset + c * pitch;
        while (k < runs.size() && runs[k].last < start) {
            ++k;
        }
        if (k == runs.size() || runs[k].first >= start + size) {
            return false;
        }
    }
    return true;
}

/// Folds the runs onto the pitch. A few are sorted, so that a pitch costs its runs rather than
/// its phases; many are marked on the circle of phases.
EmptyPhases emptyPhases(const std::vector<Run>& runs, int pitch, std::vector<Run>& spans,
                        std::vector<int>& marks) {
    return 2 * static_cast<int>(runs.size()) * kSortedSpans > pitch
               ? scanPhases(runs, pitch, marks)
               : sortPhases(runs, pitch, spans);
}

} // namespace

std::optional<GapFold> foldGaps(const std::vector<int>& counts, int minSize, int minCells) {
    const int n = static_cast<int>(counts.size());
    std::vector<Run> runs;
    for (int i = 0; i < n; ++i) {
        if (counts[static_cast<std::size_t>(i)] == 0) {
            continue;
        }
        if (!runs.empty() && runs.back().last == i - 1) {
            runs.back().last = i;
        } else {
            runs.push_back({i, i});
        }
    }
    if (runs.empty()) {
        return std::nullopt;
    }
    const int first = runs.front().first;
    const int last = runs.back().last;
    std::optional<GapFold> best;
    using Score = std::tuple<int, bool>;
    Score bestScore{};
    // The score of each pitch that folds; a best pitch whose neighbour folds as well is not
    // pinned down by the pixels.
    std::vector<std::optional<Score>> scores;
    std::vector<Run> spans;
    std::vector<int> marks;
    for (int pitch = minSize + 1; (minCells - 1) * pitch <= last - first; ++pitch) {
        scores.resize(static_cast<std::size_t>(pitch + 2));
        const EmptyPhases e = emptyPhases(runs, pitch, spans, marks);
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
        // Sprites too sparse for their cells fold onto a finer pitch as well, leaving cells of
        // it empty.
        if (!everyCellHolds(runs, offset, pitch, pitch - gap, count)) {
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

std::optional<AxisGuess> foldedAxis(const std::vector<int>& counts, const AxisGuess& found) {
    if (found.lined || found.bordered) {
        return std::nullopt;
    }
    const auto fold = foldGaps(counts, kMinPitch, kFoldedCells);
    if (!fold) {
        return std::nullopt;
    }
    const int n = static_cast<int>(counts.size());
    AxisGuess g;
    g.count = fold->count;
    g.repetition = 1.0;
    g.gapped = true;
    g.foldOnly = true;
    if (n == fold->count * fold->pitch && fold->offset <= fold->gap) {
        // The background around each sprite is padding inside cells that tile the whole image.
        g.size = fold->pitch;
    } else {
        g.offset = fold->offset;
        g.size = fold->pitch - fold->gap;
        g.spacing = fold->gap;
        const int trail = n - (fold->offset + fold->count * fold->pitch - fold->gap);
        g.paddingLike = paddingLike(n, fold->count, fold->offset, trail, fold->gap);
        g.evenMargins = fold->evenMargins;
    }
    if (sameCells(found, g)) {
        // The same cells, now seen to keep their gaps empty in every cell.
        AxisGuess same = found;
        same.repetition = 1.0;
        same.gapped = true;
        same.evenMargins = g.evenMargins;
        return same;
    }
    // Touching cells stay; gapped cells give way to a fold of more cells, or to one of nearly
    // the same pitch whose gaps are wider: they line up better.
    const bool nudged =
        std::abs(found.size + found.spacing - fold->pitch) <= kNudge && fold->gap > found.spacing;
    if (found.count > 1 && (found.spacing == 0 || (fold->count <= found.count && !nudged))) {
        return std::nullopt;
    }
    return g;
}

} // namespace tavrel
