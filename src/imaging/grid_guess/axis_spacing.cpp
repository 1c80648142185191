#include "imaging/grid_guess/axis_spacing.h"

#include "imaging/grid_guess/gap_fold.h"
#include "imaging/grid_guess/repetition_pitch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavrel {

namespace {

/// Share of the lines a grid should have that must be seen; sprites may cover some.
constexpr double kLinesSeen = 0.6;
/// How much weaker the repetition at a pitch that tiles the sheet may be than the strongest.
constexpr double kWanderingFrames = 0.1;
/// Separate sprites needed to take their middles for those of cells...
constexpr int kCentredSprites = 3;
/// ...which they are at most this share of a cell away from...
constexpr double kCentredSlack = 0.1;
/// ...which is little evidence of a repetition.
constexpr double kCentredRepetition = 0.6;
/// Frames are drawn far more often than not in tiles a multiple of this many pixels wide.
constexpr int kRoundTile = 8;
/// A repetition below this may be a multiple of the cells rather than the cells.
constexpr double kWeakRepetition = 0.8;
/// Pixels a sprite's outline may spill past its tile.
constexpr int kSpill = 2;
/// A piece of content holding less than this share of the largest piece's pixels is a speck
/// (a stray faint pixel), not a sprite.
constexpr double kSpeckShare = 0.1;

/// The runs of lines for which inRun holds that start in [from, to), each followed no further
/// than end: their starts and their common length, or nothing when their lengths differ.
template <typename InRun>
std::optional<std::pair<std::vector<int>, int>> equalRuns(InRun inRun, int from, int to, int end) {
    std::vector<int> starts;
    int width = 0;
    for (int i = from; i < to; ++i) {
        if (!inRun(i) || (i > 0 && inRun(i - 1))) {
            continue;
        }
        int len = 1;
        while (i + len < end && inRun(i + len)) {
            ++len;
        }
        if (!starts.empty() && len != width) {
            return std::nullopt;
        }
        width = len;
        starts.push_back(i);
    }
    return std::pair(std::move(starts), width);
}

/// Cells between drawn grid lines: at least minLines runs of line positions, all as wide and as
/// far apart, are the spacing between cells; the cells start right after each run and the first
/// cell may start before the first line when no line borders the sheet.
std::optional<AxisGuess> guessLinedAxis(const std::vector<std::uint8_t>& lines, int first, int last,
                                        int minLines) {
    const int n = static_cast<int>(lines.size());
    const auto runs =
        equalRuns([&](int i) { return lines[static_cast<std::size_t>(i)] != 0; }, 0, n, n);
    if (!runs) {
        return std::nullopt;
    }
    const auto& [starts, width] = *runs;
    if (static_cast<int>(starts.size()) < minLines) {
        return std::nullopt;
    }
    // Lines a sprite covers are missing; the others stay whole pitches apart.
    int pitch = n;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        pitch = std::min(pitch, starts[k] - starts[k - 1]);
    }
    for (std::size_t k = 1; k < starts.size(); ++k) {
        if ((starts[k] - starts[k - 1]) % pitch != 0) {
            return std::nullopt;
        }
    }
    const int expected = (starts.back() - starts.front()) / pitch + 1;
    // Lines are thin beside the cells between them.
    if (pitch - width < kMinPitch || width * kThinLine > pitch ||
        static_cast<double>(starts.size()) < kLinesSeen * static_cast<double>(expected)) {
        return std::nullopt;
    }
    // Cells before the first line, as far as content reaches.
    const int before = std::max(0, (starts.front() - first + pitch - 1) / pitch);
    AxisGuess g;
    g.offset = std::max(0, starts.front() + width - before * pitch);
    g.size = pitch - width;
    g.spacing = width;
    g.count = 0;
    while (g.offset + (g.count + 1) * pitch - width <= n &&
           g.offset + g.count * pitch <= std::max(last, starts.back())) {
        ++g.count;
    }
    g.repetition = 1.0;
    g.lined = true;
    return g.count >= 2 ? std::optional(g) : std::nullopt;
}

/// Cells parted by background: at least minGaps runs of empty lines inside the content, all as
/// long and as far apart, with the content starting and ending a cell's width from them.
std::optional<AxisGuess> guessGappedAxis(const std::vector<int>& counts, int first, int last,
                                         std::size_t minGaps) {
    // The content ends at last, so every run that starts before it ends there at the latest.
    const auto runs = equalRuns([&](int i) { return counts[static_cast<std::size_t>(i)] == 0; },
                                first + 1, last, last);
    if (!runs) {
        return std::nullopt;
    }
    const auto& [starts, width] = *runs;
    if (starts.size() < minGaps) {
        return std::nullopt;
    }
    const int pitch = starts.size() > 1 ? starts[1] - starts[0] : starts[0] - first + width;
    for (std::size_t k = 2; k < starts.size(); ++k) {
        if (starts[k] - starts[k - 1] != pitch) {
            return std::nullopt;
        }
    }
    const int size = pitch - width;
    if (size < kMinPitch || starts.front() - first != size ||
        last + 1 - (starts.back() + width) != size) {
        return std::nullopt;
    }
    AxisGuess g;
    g.count = static_cast<int>(starts.size()) + 1;
    g.repetition = 1.0;
    g.gapped = true;
    const int n = static_cast<int>(counts.size());
    if (n == g.count * pitch && first <= width && n - 1 - last <= width) {
        // Padding around each sprite inside cells that tile the whole image.
        g.size = pitch;
        return g;
    }
    g.offset = first;
    g.size = size;
    g.spacing = width;
    g.paddingLike = paddingLike(n, g.count, first, n - 1 - last, width);
    return g;
}

/// The runs of content lines along an axis, first and last line of each.
std::vector<std::pair<int, int>> piecesOf(const std::vector<int>& counts) {
    const int n = static_cast<int>(counts.size());
    std::vector<std::pair<int, int>> pieces;
    for (int i = 0; i < n; ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0 &&
            (i == 0 || counts[static_cast<std::size_t>(i - 1)] == 0)) {
            int end = i;
            while (end + 1 < n && counts[static_cast<std::size_t>(end + 1)] != 0) {
                ++end;
            }
            pieces.emplace_back(i, end);
        }
    }
    return pieces;
}

/// The pieces without the specks among them: stray faint pixels around the sprites.
std::vector<std::pair<int, int>> withoutSpecks(const std::vector<int>& counts,
                                               const std::vector<std::pair<int, int>>& pieces) {
    std::vector<long long> weights;
    long long heaviest = 0;
    for (const auto& [start, end] : pieces) {
        long long w = 0;
        for (int i = start; i <= end; ++i) {
            w += counts[static_cast<std::size_t>(i)];
        }
        weights.push_back(w);
        heaviest = std::max(heaviest, w);
    }
    std::vector<std::pair<int, int>> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (static_cast<double>(weights[i]) >= kSpeckShare * static_cast<double>(heaviest)) {
            kept.push_back(pieces[i]);
        }
    }
    return kept;
}

/// Small sprites wandering inside larger tiles, one to a tile, such as a bullet turning in each
/// frame: as many equal tiles as pieces of content, each piece inside its own tile. Where the
/// content repeats at a multiple of the tiles, that pitch holds several sprites to a cell.
std::optional<AxisGuess> onePiecePerTile(const std::vector<int>& counts) {
    const int n = static_cast<int>(counts.size());
    const auto pieces = withoutSpecks(counts, piecesOf(counts));
    const int k = static_cast<int>(pieces.size());
    if (k < kCentredSprites || n % k != 0 || n / k < kMinPitch) {
        return std::nullopt;
    }
    const int tile = n / k;
    for (int i = 0; i < k; ++i) {
        const auto& [start, end] = pieces[static_cast<std::size_t>(i)];
        // An outline drawn round a sprite may spill a pixel or two past its tile.
        if (start < i * tile - kSpill || end >= (i + 1) * tile + kSpill ||
            (start + end) / 2 / tile != i) {
            return std::nullopt;
        }
    }
    AxisGuess g;
    g.size = tile;
    g.count = k;
    g.repetition = kCentredRepetition;
    g.paddingLike = true;
    // Lines of background part every two tiles.
    g.gapped = true;
    return g;
}

/// Sprites of different sizes, each centred in its own cell of cells that tile the sheet: the
/// background between them varies, but the sprites' middles keep to the middles of the cells.
std::optional<AxisGuess> guessCentredAxis(const std::vector<int>& counts) {
    const int n = static_cast<int>(counts.size());
    const auto pieces = piecesOf(counts);
    const int k = static_cast<int>(pieces.size());
    if (k < kCentredSprites) {
        return std::nullopt;
    }
    for (int cells = kCentredSprites; cells <= 2 * k; ++cells) {
        if (n % cells != 0 || n / cells < kMinPitch) {
            continue;
        }
        // The pieces in each cell (a sprite and its sparks) span a run centred in the cell.
        const int pitch = n / cells;
        std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(cells), {n, -1});
        bool fits = true;
        for (const auto& [start, end] : pieces) {
            const int cell = start / pitch;
            fits = fits && end / pitch == cell;
            auto& span = spans[static_cast<std::size_t>(cell)];
            span = {std::min(span.first, start), std::max(span.second, end)};
        }
        int filled = 0;
        for (int cell = 0; cell < cells && fits; ++cell) {
            const auto& [start, end] = spans[static_cast<std::size_t>(cell)];
            if (end < 0) {
                continue;
            }
            ++filled;
            fits =
                std::abs((start + end + 1) / 2.0 - (cell + 0.5) * pitch) <= kCentredSlack * pitch;
        }
        if (fits && filled >= kCentredSprites) {
            AxisGuess g;
            g.size = pitch;
            g.count = cells;
            g.repetition = kCentredRepetition;
            g.paddingLike = true;
            return g;
        }
    }
    return std::nullopt;
}

/// The longest run of phases of the pitch that are background in every cell, and where it
/// starts.
int emptyPhasesAt(const std::vector<int>& counts, int first, int last, int pitch, int& gapStart) {
    std::vector<bool> empty(static_cast<std::size_t>(pitch), true);
    for (int i = first; i <= last; ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0) {
            empty[static_cast<std::size_t>(i % pitch)] = false;
        }
    }
    return longestCircularRun(empty, gapStart);
}

/// How many of the pieces of content start, or else end, at one phase of the pitch: pieces
/// in cells of the right pitch line up along one edge at least (figures stand on a line, or
/// hang from one), while at a pitch a pixel off their edges drift from cell to cell.
int edgesInLine(const std::vector<std::pair<int, int>>& pieces, int pitch) {
    std::vector<int> starts(static_cast<std::size_t>(pitch), 0);
    std::vector<int> ends(static_cast<std::size_t>(pitch), 0);
    for (const auto& [start, end] : pieces) {
        ++starts[static_cast<std::size_t>(start % pitch)];
        ++ends[static_cast<std::size_t>(end % pitch)];
    }
    return std::max(*std::max_element(starts.begin(), starts.end()),
                    *std::max_element(ends.begin(), ends.end()));
}

/// A pitch a pixel off the one the repetition found, where that leaves as wide a gap empty in
/// every cell and the pieces of content, one to a cell, line up along an edge in every cell as
/// they do not at the pitch found: the repetition of unlike frames peaks a pixel off.
int pitchWithEdgesInLine(const std::vector<int>& counts, int first, int last, int pitch) {
    const auto pieces = piecesOf(counts);
    const int k = static_cast<int>(pieces.size());
    if (k < kFewCells || edgesInLine(pieces, pitch) == k) {
        return pitch;
    }
    int start = 0;
    const int gap = emptyPhasesAt(counts, first, last, pitch, start);
    for (const int q : {pitch - 1, pitch + 1}) {
        if (q < kMinPitch || gap == 0 || (last - first) / q + 1 != k ||
            emptyPhasesAt(counts, first, last, q, start) < gap || edgesInLine(pieces, q) != k) {
            continue;
        }
        return q;
    }
    return pitch;
}

/// Two gapped cells of g, each holding one of two pieces of unlike lengths: the shorter piece
/// may lie anywhere in its cell that holds it. Where the cells leave unlike margins before and
/// after them and moving one of them leaves them alike, still holding its piece, those cells: a
/// sheet laid out with a margin has it alike at both ends far more often than not. (Where the
/// sheet is two round tiles, the margins may as well be padding inside them.)
void evenMarginsAroundUnlikePieces(AxisGuess& g, const std::vector<std::pair<int, int>>& pieces,
                                   int n) {
    const int start = g.offset + g.size + g.spacing;
    if (g.offset == n - (start + g.size) || (n % 2 == 0 && n / 2 % kRoundTile == 0)) {
        return;
    }
    const auto& [firstStart, firstEnd] = pieces[0];
    const auto& [secondStart, secondEnd] = pieces[1];
    for (const auto& [offset, second] :
         {std::pair(g.offset, n - g.offset - g.size), std::pair(n - start - g.size, start)}) {
        if (offset >= 0 && offset <= firstStart && firstEnd < offset + g.size &&
            second <= secondStart && secondEnd < second + g.size && second > offset + g.size) {
            g.spacing = second - offset - g.size;
            g.offset = offset;
            return;
        }
    }
}

/// Cells at the pitch the content repeats at, between its first and last line; single where
/// the content shows no such cells.
AxisGuess repeatedCells(const std::vector<int>& counts, int first, int last,
                        const AxisGuess& single) {
    const int n = static_cast<int>(counts.size());
    double repetition = 0.0;
    int pitch = findPitch(counts, first, last, repetition);
    if (pitch == 0) {
        // Cells of very unlike fullness hide their repetition in the counts; the empty lines
        // between them still show it.
        std::vector<int> occupied(counts.size(), 0);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            occupied[i] = counts[i] != 0 ? 1 : 0;
        }
        pitch = findPitch(occupied, first, last, repetition);
    }
    if (pitch == 0) {
        return single;
    }
    // Sheets are laid out to whole cells: a pitch a pixel or two off one that tiles the sheet,
    // and repeats nearly as well, is that one measured against frames that wander (which also
    // leaves the content off the middle of the sheet).
    const int cells = static_cast<int>(std::lround(static_cast<double>(n) / pitch));
    if (cells >= 3 && n % cells == 0 && n / cells != pitch && std::abs(n / cells - pitch) <= 2 &&
        first != n - 1 - last) {
        const std::vector<int> x(counts.begin() + first, counts.begin() + last + 1);
        const double tiled = shiftedCorrelation(x, n / cells);
        if (tiled >= repetition - kWanderingFrames) {
            pitch = n / cells;
            repetition = std::max(tiled, 0.0);
        }
    }
    if (const int inLine = pitchWithEdgesInLine(counts, first, last, pitch); inLine != pitch) {
        const std::vector<int> x(counts.begin() + first, counts.begin() + last + 1);
        pitch = inLine;
        repetition = std::max(shiftedCorrelation(x, pitch), 0.0);
    }
    // Phases of the pitch that are background in every cell; the longest (circular) run of them
    // is the spacing, and the cell starts right after it.
    int gapStart = 0;
    const int gap = emptyPhasesAt(counts, first, last, pitch, gapStart);
    // Content from the sheet's first line to its last leaves no room for margins: the empty
    // phases lie inside cells that tile the image, such as a stripe down each figure's middle.
    const bool edgeToEdge = first == 0 && last == n - 1;
    if (gap > 0 && n % pitch == 0 && (gapStart == 0 || gapStart + gap >= pitch || edgeToEdge)) {
        // The background around each sprite is padding inside cells that tile the whole image.
        AxisGuess g;
        g.offset = 0;
        g.size = pitch;
        g.count = n / pitch;
        g.repetition = repetition;
        return g.count >= 2 ? g : single;
    }
    int cellPhase = 0;
    if (gap > 0) {
        cellPhase = (gapStart + gap) % pitch;
    } else {
        // Touching cells inside a margin as wide after them as before them, or else (and when
        // the content spans whole cells from its first line) from where the content starts.
        const int margin = (n % pitch) / 2;
        const bool even = n % pitch % 2 == 0 && margin <= first && last < n - margin &&
                          (last + 1 - first) % pitch != 0;
        cellPhase = n % pitch == 0 ? 0 : even ? margin % pitch : first % pitch;
    }
    const int offset = first - (((first - cellPhase) % pitch) + pitch) % pitch;
    if (offset < 0) {
        return single;
    }
    int count = (last - offset) / pitch + 1;
    while (count > 1 && offset + count * pitch - gap > n) {
        --count;
    }
    // Content past the last whole cell belongs to no cell: the repetition is inside a picture.
    if (count < 2 || last >= offset + count * pitch) {
        return single;
    }
    // A few touching cells after a margin, ending past their content, whose content runs on
    // across every boundary between them, are one picture with background around it.
    if (gap == 0 && count <= kFewCells && first > 0 && last < offset + count * pitch - 1) {
        bool crossed = true;
        for (int k = 1; k < count && crossed; ++k) {
            const int boundary = offset + k * pitch;
            crossed = counts[static_cast<std::size_t>(boundary - 1)] != 0 &&
                      counts[static_cast<std::size_t>(boundary)] != 0;
        }
        if (crossed) {
            return single;
        }
    }
    AxisGuess g;
    g.count = count;
    g.repetition = repetition;
    // Touching cells from the sheet's edge, yet the content keeps as far from both ends as a
    // margin would: the cells may as well lie inside that margin.
    g.paddingLike = gap == 0 && offset == 0 && first > 0 && first == n - 1 - last;
    if (gap > 0 && n == count * pitch && offset <= gap) {
        // The background around each sprite is padding inside cells that tile the whole image.
        g.offset = 0;
        g.size = pitch;
        g.spacing = 0;
    } else {
        g.offset = offset;
        g.size = pitch - gap;
        g.spacing = gap;
        // Too few cells to fold their gaps (with more, the fold confirms them or not).
        g.gapped = gap > 0 && count < kFoldedCells;
        // Two pieces of content of unlike lengths: the shorter piece does not show where its
        // cell ends. Margins alike at both ends place it; unlike ones, or margins wider than the
        // cells (which leave room for cells as wide again), leave that a guess.
        const auto pieces = piecesOf(counts);
        if (count == 2 && gap > 0 && pieces.size() == 2 &&
            pieces[0].second - pieces[0].first != pieces[1].second - pieces[1].first) {
            evenMarginsAroundUnlikePieces(g, pieces, n);
            const int trail = n - (g.offset + 2 * g.size + g.spacing);
            g.openEdges = g.offset != trail || std::min(g.offset, trail) >= g.size;
        }
    }
    return g;
}

/// Cells along one axis of n pixels, from the count of content pixels per line and the lines
/// drawn across the whole sheet.
std::optional<AxisGuess> guessAxisFromCounts(const std::vector<int>& counts,
                                             const std::vector<std::uint8_t>& lines, int minLines) {
    const int n = static_cast<int>(counts.size());
    int first = 0;
    while (first < n && counts[static_cast<std::size_t>(first)] == 0) {
        ++first;
    }
    if (first == n) {
        return std::nullopt;
    }
    int last = n - 1;
    while (counts[static_cast<std::size_t>(last)] == 0) {
        --last;
    }
    AxisGuess single;
    // A line drawn along each end of a single cell borders it.
    const bool bordered = last - first >= 2 && lines[static_cast<std::size_t>(first)] != 0 &&
                          lines[static_cast<std::size_t>(last)] != 0;
    single.offset = bordered ? first + 1 : first;
    single.size = bordered ? last - first - 1 : last - first + 1;
    single.bordered = bordered;

    if (auto lined = guessLinedAxis(lines, first, last, minLines)) {
        return lined;
    }
    if (auto gapped = guessGappedAxis(counts, first, last, 2)) {
        return gapped;
    }
    const AxisGuess repeated = repeatedCells(counts, first, last, single);
    // Where the content repeats, two pieces of it as long as each other, parted by background,
    // are the two cells whatever pitch their profiles repeat at: flat profiles (tiles filled edge
    // to edge) repeat at any shift that keeps them flat, which can widen the cells into the
    // margins.
    if (auto pair = repeated.count > 1 && repeated.spacing > 0
                        ? guessGappedAxis(counts, first, last, 1)
                        : std::nullopt;
        pair && !sameCells(*pair, repeated)) {
        return pair;
    }
    return repeated;
}

} // namespace

int longestCircularRun(const std::vector<bool>& set, int& runStart) {
    const int pitch = static_cast<int>(set.size());
    const auto at = [&](int k) {
        return static_cast<bool>(set[static_cast<std::size_t>(k % pitch)]);
    };
    int longest = 0;
    runStart = 0;
    for (int start = 0; start < pitch; ++start) {
        if (!at(start) || at(start + pitch - 1)) {
            continue; // not the start of a run
        }
        int len = 0;
        while (len < pitch && at(start + len)) {
            ++len;
        }
        if (len > longest) {
            longest = len;
            runStart = start;
        }
    }
    return longest;
}

std::optional<AxisGuess> guessAxis(const std::vector<int>& counts,
                                   const std::vector<std::uint8_t>& lines, int minLines) {
    auto axis = guessAxisFromCounts(counts, lines, minLines);
    if (!axis) {
        return axis;
    }
    auto folded = foldedAxis(counts, *axis);
    // Sprites centred in cells that tile the sheet leave gaps that may fold too; gaps inside
    // even margins are the better evidence, and a fold into the same cells confirms them.
    // Tiles that each hold one small sprite, where the sprites' middles or a weak repetition
    // show a multiple of them, or those tiles themselves: background parts the sprites then.
    const auto finer = [&](const std::optional<AxisGuess>& cells) -> std::optional<AxisGuess> {
        if (cells && cells->offset == 0 && cells->spacing == 0) {
            if (auto tiles = onePiecePerTile(counts);
                tiles && cells->size >= tiles->size && cells->size % tiles->size == 0) {
                if (cells->size == tiles->size) {
                    tiles->repetition = std::max(tiles->repetition, cells->repetition);
                }
                return tiles;
            }
        }
        return cells;
    };
    if (axis->count == 1 && !axis->bordered && !(folded && folded->evenMargins)) {
        if (auto centred = finer(guessCentredAxis(counts))) {
            return folded && sameCells(*folded, *centred) ? folded : centred;
        }
        // Without even that, sprites in tiles of a size frames are drawn in.
        if (auto tiles = onePiecePerTile(counts);
            tiles && tiles->count >= kFoldedCells && tiles->size % kRoundTile == 0) {
            return tiles;
        }
    }
    const auto& cells = folded ? folded : axis;
    return cells->repetition < kWeakRepetition ? finer(cells) : cells;
}

} // namespace tavrel
