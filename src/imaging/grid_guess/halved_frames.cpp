#include "imaging/grid_guess/halved_frames.h"

#include "imaging/grid_guess/mask_overlap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
/// Pairs of cells compared at most, spread over the sheet: enough to tell halves from frames...
constexpr int kComparedPairs = 64;
/// ...where the content of both is weighed...
constexpr int kWeighedPairs = 32;
/// ...and where one is mirrored.
constexpr int kMirroredPairs = 16;
/// The content of the first cell of each pair sits this much further towards its far end than
/// the second's, as a share of a cell's length, for the pairs to be halves of figures as likely
/// as the cells frames...
constexpr double kHuggingHalves = 0.12;
/// ...or this much further for them to be likelier.
constexpr double kClearlyHugging = 0.2;
/// The second cell's content this much further towards its far end: the cells pair up the other
/// way round, across the line between pairs, and are unsure frames. (Tiles of a set ordered by
/// the sides they join show some of that by chance.)
constexpr double kClearlyApart = 0.12;
/// The two cells of a pair at least this alike, one mirrored (intersection over union)...
constexpr double kMirrorAlike = 0.5;
/// ...and this much more than cells across the line between pairs, for the pairs to be figures
/// as likely as the cells frames...
constexpr double kMirrorMargin = 0.2;
/// ...or, touching, the cells across that line this much more, for the cells to be unsure frames.
constexpr double kMirrorApartMargin = 0.3;
/// Background between the cells of a pair this many pixels wider or narrower than between pairs
/// makes the cells unsure frames, where background parts them all...
constexpr int kUnevenGaps = 2;
/// ...or, where they touch, content running across at least this share of the lines of one kind
/// (inside pairs, or between them)...
constexpr double kCrossedLines = 0.05;
/// ...and this many times as much as across the others.
constexpr double kCrossedMore = 4.0;
/// Points looked at along each line between cells, spread over it.
constexpr int kCrossingPoints = 256;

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

/// Mean intersection over union of the content of the first cell of each pair with the second
/// mirrored along the axis, the pairs starting at cell first (0 or 1), over the pairs where either
/// holds content; -1 without such pairs. The two sides of a figure are often each other's mirror
/// image; frames are, from one to the next, no more inside pairs than across them.
double mirroredLikeness(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                        bool alongX, int first) {
    const AxisGuess& axis = alongX ? cols : rows;
    const AxisGuess& other = alongX ? rows : cols;
    const int pitch = axis.size + axis.spacing;
    const int pairs = (axis.count - first) / 2;
    const int all = pairs * other.count;
    const int stride = std::max(1, all / kMirroredPairs);
    double sum = 0.0;
    int compared = 0;
    for (int k = 0; k < all; k += stride) {
        const int i = first + 2 * (k % pairs);
        const int o = k / pairs;
        const int a0 = axis.offset + i * pitch;
        const int b0 = a0 + pitch;
        const int o0 = other.offset + o * (other.size + other.spacing);
        const int o1 = std::min(o0 + other.size, alongX ? mask.height : mask.width);
        const int n = alongX ? mask.width : mask.height;
        std::int64_t both = 0;
        std::int64_t either = 0;
        // The lines of the two cells along the axis, u from the start of the first and from
        // the end of the second, read in the order the mask is stored.
        const int length = std::min(axis.size, n - b0);
        const auto at = [&](int along, int across) {
            return alongX ? mask.bits[static_cast<std::size_t>(across) * mask.width + along]
                          : mask.bits[static_cast<std::size_t>(along) * mask.width + across];
        };
        if (alongX) {
            for (int j = o0; j < o1; ++j) {
                for (int u = axis.size - length; u < axis.size; ++u) {
                    const std::uint8_t a = at(a0 + u, j);
                    const std::uint8_t b = at(b0 + axis.size - 1 - u, j);
                    both += a & b;
                    either += a | b;
                }
            }
        } else {
            for (int u = axis.size - length; u < axis.size; ++u) {
                for (int j = o0; j < o1; ++j) {
                    const std::uint8_t a = at(a0 + u, j);
                    const std::uint8_t b = at(b0 + axis.size - 1 - u, j);
                    both += a & b;
                    either += a | b;
                }
            }
        }
        if (either > 0) {
            sum += static_cast<double>(both) / static_cast<double>(either);
            ++compared;
        }
    }
    return compared > 0 ? sum / compared : -1.0;
}

/// How the content of the cells alternates along the axis, from the first cell of each pair to
/// the second.
struct Alternation {
    /// How much further towards its far end the content of the first cell of each pair sits than
    /// the second's, as a share of a cell's length (the halves of a figure drawn round an empty
    /// stripe down its middle hug the stripe; frames keep their content in place).
    double placement = 0.0;
    /// How much wider the background between the two cells of a pair is than that between
    /// pairs, in pixels, or the other way round: frames laid out evenly leave it alike.
    int gaps = 0;
    /// The share of the lines between touching cells inside pairs, and of those between pairs,
    /// that content runs across.
    double crossedWithin = 0.0;
    double crossedBetween = 0.0;
};

Alternation alternationOf(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                          bool alongX) {
    const AxisGuess& axis = alongX ? cols : rows;
    double sums[2] = {0.0, 0.0};
    int cells[2] = {0, 0};
    // The lines of each cell that hold content in any first (or any second) cell of a pair.
    std::vector<std::uint8_t> used[2] = {std::vector<std::uint8_t>(axis.size, 0),
                                         std::vector<std::uint8_t>(axis.size, 0)};
    // Both cells of each pair compared, a sample of the pairs spread over a large sheet.
    const AxisGuess& other = alongX ? rows : cols;
    const int pairs = axis.count / 2;
    const int all = 2 * pairs * other.count;
    const int stride = 2 * std::max(1, all / (2 * kWeighedPairs));
    for (int k = 0; k < all; k += (k % 2 == 0 ? 1 : stride - 1)) {
        const int along = k % (2 * pairs);
        const int across = k / (2 * pairs);
        const int c = alongX ? along : across;
        const int r = alongX ? across : along;
        const int side = along % 2;
        const int x0 = cols.offset + c * (cols.size + cols.spacing);
        const int y0 = rows.offset + r * (rows.size + rows.spacing);
        const int x1 = std::min(x0 + cols.size, mask.width);
        const int y1 = std::min(y0 + rows.size, mask.height);
        std::int64_t moment = 0;
        std::int64_t count = 0;
        std::uint8_t* __restrict lines = used[side].data();
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* __restrict line =
                mask.bits.data() + static_cast<std::size_t>(y) * mask.width + x0;
            if (alongX) {
                for (int x = 0; x < x1 - x0; ++x) {
                    moment += line[x] * x;
                    count += line[x];
                    lines[x] |= line[x];
                }
            } else {
                int inLine = 0;
                for (int x = 0; x < x1 - x0; ++x) {
                    inLine += line[x];
                }
                moment += static_cast<std::int64_t>(inLine) * (y - y0);
                count += inLine;
                lines[y - y0] |= inLine > 0 ? 1 : 0;
            }
        }
        if (count > 0) {
            sums[side] += (static_cast<double>(moment) / static_cast<double>(count) + 0.5) /
                          static_cast<double>(axis.size);
            ++cells[side];
        }
    }
    Alternation alternation;
    if (cells[0] == 0 || cells[1] == 0) {
        return alternation;
    }
    alternation.placement = sums[0] / cells[0] - sums[1] / cells[1];
    const auto lead = [&](int side) {
        const auto& u = used[side];
        return static_cast<int>(std::find(u.begin(), u.end(), 1) - u.begin());
    };
    const auto trail = [&](int side) {
        const auto& u = used[side];
        return static_cast<int>(std::find(u.rbegin(), u.rend(), 1) - u.rbegin());
    };
    alternation.gaps = std::abs((trail(0) + lead(1)) - (trail(1) + lead(0)));
    if (axis.spacing == 0) {
        // Content on both sides of each line between touching cells, point by point along it.
        const int end = std::min(alongX ? mask.height : mask.width,
                                 other.offset + other.count * (other.size + other.spacing));
        // A sample of the points along the lines, every few on a large sheet.
        const int step = std::max(1, (end - other.offset) / kCrossingPoints);
        std::int64_t crossed[2] = {0, 0};
        std::int64_t length[2] = {0, 0};
        for (int k = 1; k < axis.count; ++k) {
            const int line = axis.offset + k * axis.size;
            std::int64_t n = 0;
            std::int64_t points = 0;
            for (int j = other.offset; j < end; j += step) {
                const std::size_t before =
                    alongX ? static_cast<std::size_t>(j) * mask.width + line - 1
                           : static_cast<std::size_t>(line - 1) * mask.width + j;
                n += mask.bits[before] & mask.bits[before + (alongX ? 1 : mask.width)];
                ++points;
            }
            crossed[k % 2] += n;
            length[k % 2] += points;
        }
        const auto share = [](std::int64_t n, std::int64_t d) {
            return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : 0.0;
        };
        alternation.crossedWithin = share(crossed[1], length[1]);
        alternation.crossedBetween = share(crossed[0], length[0]);
    }
    return alternation;
}

} // namespace

HalvesCues halvesCues(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                      bool alongX) {
    const AxisGuess& axis = alongX ? cols : rows;
    HalvesCues cues;
    if (axis.count < 4 || axis.count % 2 != 0 || axis.lined) {
        return cues;
    }
    cues.paired = true;
    const Alternation alternation = alternationOf(mask, cols, rows, alongX);
    cues.placement = alternation.placement;
    // The two cells of a pair each other's mirror image, far more than the cells across the
    // line between pairs.
    const double mirroredWithin = mirroredLikeness(mask, cols, rows, alongX, 0);
    const double mirroredAcross = mirroredLikeness(mask, cols, rows, alongX, 1);
    cues.mirrored =
        mirroredWithin >= kMirrorAlike && mirroredWithin >= mirroredAcross + kMirrorMargin;
    // Touching cells far more each other's mirror image across the line between pairs: they pair
    // up the other way round.
    const bool mirroredApart = axis.spacing == 0 && mirroredAcross >= kMirrorAlike &&
                               mirroredAcross >= mirroredWithin + kMirrorApartMargin;
    // Touching cells whose content runs across every other line between them, background
    // parting them along the others.
    const double crossedMost = std::max(alternation.crossedWithin, alternation.crossedBetween);
    const bool crossedEveryOther =
        alternation.gaps >= kUnevenGaps && crossedMost >= kCrossedLines &&
        std::min(alternation.crossedWithin, alternation.crossedBetween) * kCrossedMore <=
            crossedMost;
    // Halves hugging the stripe between them; or the cells pairing up the other way round,
    // across the line between pairs; or cells parted by background whose gaps alternate between
    // narrow and wide: no frames laid out evenly.
    cues.alternating = cues.placement >= kHuggingHalves || cues.mirrored || mirroredApart ||
                       cues.placement <= -kClearlyApart ||
                       (axis.spacing > 0 && alternation.gaps >= kUnevenGaps) || crossedEveryOther;
    return cues;
}

HalvesVerdict halvesOfFrames(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                             bool alongX, const HalvesCues& cues) {
    const AxisGuess& axis = alongX ? cols : rows;
    if (!cues.paired) {
        return {};
    }
    const bool hugging = cues.placement >= kHuggingHalves;
    bool symmetricHalves = false;
    bool unlikeHalves = false;
    // Content hugging the line inside pairs of touching cells makes the pairs likelier; parted by
    // background, such cells are as often tiles a set pairs up, such as the two sides of a slope.
    bool likelier = axis.spacing == 0 && cues.placement >= kClearlyHugging;
    if (axis.spacing == 0) {
        const double withinPairs = likenessAt(mask, cols, rows, alongX, 1, true);
        const double acrossPairs = likenessAt(mask, cols, rows, alongX, 2, true);
        // Every other cell looking nearly the same, neighbours (halves of one frame or of two)
        // much less so, tells halves of symmetric pictures such as crosses.
        const double everyOther = likenessAt(mask, cols, rows, alongX, 2, false);
        const double neighbours = likenessAt(mask, cols, rows, alongX, 1, false);
        symmetricHalves =
            everyOther >= kAlikeEveryOther && neighbours <= everyOther - kUnlikeNeighbours;
        unlikeHalves =
            withinPairs >= 0.0 && acrossPairs > 0.0 && withinPairs <= acrossPairs * kHalvesShare;
        // The halves of one figure overlap far less than one half does from frame to frame.
        likelier = likelier || symmetricHalves ||
                   (acrossPairs >= kAlikeAcrossPairs && withinPairs <= acrossPairs * kUnlikeHalves);
    }
    HalvesVerdict verdict;
    verdict.alternating = cues.alternating;
    if (!symmetricHalves && !unlikeHalves && !hugging && !cues.mirrored) {
        return verdict;
    }
    verdict.whole = axis;
    verdict.whole->size = 2 * axis.size + axis.spacing;
    verdict.whole->count = axis.count / 2;
    verdict.likelier = likelier;
    return verdict;
}

} // namespace tavrel
