#include "imaging/grid_guess/pixel_grid_guess.h"

#include "imaging/grid_guess/cell_seams.h"
#include "imaging/grid_guess/gap_fold.h"
#include "imaging/square_strip.h"
#include "imaging/vector_clones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

/// Smallest cell pitch looked for, in pixels.
constexpr int kMinPitch = 4;
/// Alpha above this is content on a transparent sheet.
constexpr int kAlphaContent = 8;
/// A pixel further than this from the background colour is content (JPEG noise stays below).
/// Colour differences count half: JPEG smears colour over two pixels, brightness it keeps sharp.
constexpr int kColourTolerance = 40;
/// A border with more than one pixel in this many close to, but not of, its colour is noisy.
constexpr int kNoisyBorder = 50;
/// Share of the border a background colour fills at least.
constexpr double kBackgroundShare = 0.25;
/// Fraction of pixels that must be transparent for alpha to be the background.
constexpr double kTransparentShare = 0.01;
/// Weakest repetition accepted as a grid along an axis.
constexpr double kMinRepetition = 0.5;
/// How far a repetition peak must rise above the lowest correlation at a smaller shift.
constexpr double kMinProminence = 0.3;
/// Neighbouring frames that overlap this much (intersection over union) count as fully alike.
constexpr double kLikeNeighbours = 0.5;
/// Separate pieces a frame may hold across a strip before it looks like several pictures.
constexpr double kMostPieces = 1.5;
/// Along an axis of at most this many cells, the pieces a cell holds are counted.
constexpr int kFewCells = 3;
/// Lines sampled across the image for the colour steps along a single cell.
constexpr int kEdgeSamples = 256;
/// Guesses below this confidence are not reported.
constexpr double kMinConfidence = 0.4;
/// Share of a row or column that must be one content colour for it to be a drawn grid line...
constexpr double kLineShare = 0.75;
/// ...while the rows or columns beside it have less than this share of one colour.
constexpr double kLineNeighbour = 0.5;
/// Grid lines needed along an axis to take them for one...
constexpr int kMinLines = 3;
/// ...or when the other axis has grid lines of its own.
constexpr int kFewestCrossedLines = 2;
/// Share of the lines a grid should have that must be seen; sprites may cover some.
constexpr double kLinesSeen = 0.6;
/// A grid line is at most a quarter of the pitch wide.
constexpr int kThinLine = 4;
/// How much weaker the repetition at a pitch that tiles the sheet may be than the strongest.
constexpr double kWanderingFrames = 0.1;
/// Seams alone must cut an axis into at least this many cells to tell them from a picture's lines.
constexpr int kMinSeamCells = 4;
/// How much the seams at the other axis's pitch must step more than the mean.
constexpr double kSquareSeams = 2.0;
/// Lines along the cell edges holding at most this share of the mean content are nearly empty.
constexpr double kEmptyEdges = 0.2;
/// Separate sprites needed to take their middles for those of cells...
constexpr int kCentredSprites = 3;
/// ...which they are at most this share of a cell away from...
constexpr double kCentredSlack = 0.1;
/// ...which is little evidence of a repetition.
constexpr double kCentredRepetition = 0.6;
/// Square cells found by their seams alone are little evidence of a repetition.
constexpr double kSquareRepetition = 0.6;
/// Cells cut by seams alone are at most this many times longer across a strip than along it.
constexpr int kMostStretch = 4;
/// Cells needed before gaps that stay empty in every cell count as evidence of a grid.
constexpr int kFoldedCells = 4;
/// How far, in pixels, a pitch measured by repetition may be off the one its gaps show.
constexpr int kNudge = 2;
/// Seams inside touching cells that step this many times the mean are the edges of finer cells.
constexpr double kClearSeams = 8.0;
/// The most confidence a guess gets whose cell edges the pixels do not show.
constexpr double kUnsureConfidence = 0.75;

/// Content mask, one byte a pixel: 1 where a pixel is not background.
struct ContentMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    std::vector<int> columnCounts;
    std::vector<int> rowCounts;
    /// 1 where a whole column or row is drawn in one colour: a line between cells.
    std::vector<std::uint8_t> lineColumns;
    std::vector<std::uint8_t> lineRows;
    /// No colour fills most of the border: the cells fill the sheet, with no background.
    bool backgroundless = false;
};

TAVREL_VECTOR_CLONES bool alphaIsBackground(const QImage& img) {
    if (!img.hasAlphaChannel()) {
        return false;
    }
    const int w = img.width();
    const int h = img.height();
    const auto enough =
        static_cast<std::int64_t>(std::ceil(kTransparentShare * static_cast<double>(w) * h));
    std::int64_t transparent = 0;
    for (int y = 0; y < h && transparent < enough; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int row = 0;
        for (int x = 0; x < w; ++x) {
            row += int(qAlpha(line[x]) <= kAlphaContent);
        }
        transparent += row;
    }
    return transparent >= enough;
}

/// Calls visit(x, y) once for each pixel on the edge of the image, corners included.
template <typename Visit> void forEachBorderPixel(const QImage& img, Visit&& visit) {
    const int w = img.width();
    const int h = img.height();
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 1; y + 1 < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
}

/// The colour most of the border has: the fullest 16-level bucket, averaged.
QRgb borderColour(const QImage& img, double& share) {
    std::vector<int> counts(4096, 0);
    std::vector<std::array<std::int64_t, 3>> sums(4096, {0, 0, 0});
    const auto add = [&](int x, int y) {
        const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
        const int key = ((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4);
        ++counts[static_cast<std::size_t>(key)];
        auto& s = sums[static_cast<std::size_t>(key)];
        s[0] += qRed(p);
        s[1] += qGreen(p);
        s[2] += qBlue(p);
    };
    forEachBorderPixel(img, add);
    const auto best =
        static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const std::int64_t n = counts[best];
    share = static_cast<double>(n) / (2.0 * (img.width() + img.height()) - 4.0);
    return qRgb(static_cast<int>(sums[best][0] / n), static_cast<int>(sums[best][1] / n),
                static_cast<int>(sums[best][2] / n));
}

/// The one colour that fills most of the border exactly, as a sheet saved without loss has
/// its background; nothing when the border is noisy (JPEG) or of many colours.
std::optional<QRgb> exactBorderColour(const QImage& img) {
    std::unordered_map<QRgb, int> counts;
    int total = 0;
    forEachBorderPixel(img, [&](int x, int y) {
        ++counts[reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]];
        ++total;
    });
    const auto best =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (best == counts.end() || 2 * best->second < total) {
        return std::nullopt;
    }
    // Lossy compression leaves colours close to the background beside it as well.
    const QRgb bg = best->first;
    int near = 0;
    for (const auto& [colour, count] : counts) {
        const int d =
            std::max({std::abs(qRed(colour) - qRed(bg)), std::abs(qGreen(colour) - qGreen(bg)),
                      std::abs(qBlue(colour) - qBlue(bg)), std::abs(qAlpha(colour) - qAlpha(bg))});
        near += d > 0 && d <= kColourTolerance ? count : 0;
    }
    if (near * kNoisyBorder > best->second) {
        return std::nullopt;
    }
    return bg;
}

struct Yuv {
    int y, u, v;
};

Yuv toYuv(QRgb p) {
    const int r = qRed(p);
    const int g = qGreen(p);
    const int b = qBlue(p);
    return {(77 * r + 150 * g + 29 * b) >> 8, (-43 * r - 85 * g + 128 * b) >> 8,
            (128 * r - 107 * g - 21 * b) >> 8};
}

/// Lines drawn across the whole sheet, from the share of each line that has the colour of its
/// first pixel: most of it, while the lines beside a run of them are neither of one colour nor
/// mostly content (that would be the inside of a sprite, not a drawn line).
std::vector<std::uint8_t> drawnLines(const std::vector<double>& share,
                                     const std::vector<int>& counts, int length) {
    const int n = static_cast<int>(share.size());
    std::vector<std::uint8_t> lines(share.size(), 0);
    for (int i = 0; i < n;) {
        if (share[static_cast<std::size_t>(i)] < kLineShare) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && share[static_cast<std::size_t>(end)] >= kLineShare) {
            ++end;
        }
        const auto open = [&](int k) {
            return k < 0 || k >= n ||
                   (share[static_cast<std::size_t>(k)] < kLineNeighbour &&
                    counts[static_cast<std::size_t>(k)] < kLineShare * length);
        };
        const bool alone = open(i - 1) && open(end);
        for (int k = i; k < end; ++k) {
            lines[static_cast<std::size_t>(k)] = alone ? 1 : 0;
        }
        i = end;
    }
    return lines;
}

/// The mask of an ARGB32 image.
TAVREL_VECTOR_CLONES ContentMask contentMask(const QImage& source) {
    const QImage& img = source;
    ContentMask mask;
    mask.width = img.width();
    mask.height = img.height();
    mask.bits.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
    mask.columnCounts.assign(static_cast<std::size_t>(mask.width), 0);
    mask.rowCounts.assign(static_cast<std::size_t>(mask.height), 0);
    std::vector<double> rowShare(static_cast<std::size_t>(mask.height), 0.0);
    const bool useAlpha = alphaIsBackground(img);
    const std::optional<QRgb> exactBg = useAlpha ? std::nullopt : exactBorderColour(img);
    double share = 1.0;
    const Yuv bg = toYuv(useAlpha || exactBg ? 0 : borderColour(img, share));
    mask.backgroundless = share < kBackgroundShare;
    // A grid line keeps the colour its first pixel has.
    const auto* firstLine = reinterpret_cast<const QRgb*>(img.constScanLine(0));
    std::vector<int> columnSame(static_cast<std::size_t>(mask.width), 0);
    // Everything the loops read is held in locals: the mask's bytes may alias anything, so the
    // compiler would otherwise reload it for every pixel and could not take pixels in groups.
    const int width = mask.width;
    const QRgb background = exactBg.value_or(0);
    const Yuv bgYuv = bg;
    int* __restrict counts = mask.columnCounts.data();
    int* __restrict same = columnSame.data();
    for (int y = 0; y < mask.height; ++y) {
        const QRgb* __restrict line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* __restrict out = mask.bits.data() + static_cast<std::size_t>(y) * width;
        if (useAlpha) {
            for (int x = 0; x < width; ++x) {
                out[x] = qAlpha(line[x]) > kAlphaContent ? 1 : 0;
            }
        } else if (exactBg) {
            for (int x = 0; x < width; ++x) {
                out[x] = line[x] != background ? 1 : 0;
            }
        } else if (mask.backgroundless) {
            std::fill(out, out + width, std::uint8_t{1});
        } else {
            for (int x = 0; x < width; ++x) {
                const Yuv c = toYuv(line[x]);
                const int d = std::max({2 * std::abs(c.y - bgYuv.y), std::abs(c.u - bgYuv.u),
                                        std::abs(c.v - bgYuv.v)});
                out[x] = d > 2 * kColourTolerance ? 1 : 0;
            }
        }
        // Without branches: about half the pixels of a sheet are content, in no order the
        // processor could foresee.
        const QRgb lineStart = line[0];
        int rowCount = 0;
        int rowSame = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int content = out[x];
            rowCount += content;
            counts[x] += content;
            rowSame += content & int(p == lineStart);
            same[x] += content & int(p == firstLine[x]);
        }
        mask.rowCounts[static_cast<std::size_t>(y)] = rowCount;
        rowShare[static_cast<std::size_t>(y)] = static_cast<double>(rowSame) / width;
    }
    std::vector<double> columnShare(static_cast<std::size_t>(mask.width), 0.0);
    for (int x = 0; x < mask.width; ++x) {
        columnShare[static_cast<std::size_t>(x)] =
            static_cast<double>(columnSame[static_cast<std::size_t>(x)]) / mask.height;
    }
    mask.lineRows = drawnLines(rowShare, mask.rowCounts, mask.width);
    mask.lineColumns = drawnLines(columnShare, mask.columnCounts, mask.height);
    return mask;
}

/// How cells repeat along one axis.
struct AxisGuess {
    int offset = 0;
    int size = 0;
    int spacing = 0;
    int count = 1;
    double repetition = 0.0;
    bool lined = false;       ///< cells between drawn grid lines
    bool bordered = false;    ///< a single cell with a line drawn along each end
    bool paddingLike = false; ///< the margins and gaps could be padding inside touching cells
    bool gapped = false;      ///< lines of background, empty in every cell, part the cells
    bool evenMargins = false; ///< gapped cells with as wide a margin after them as before them
    bool foldOnly = false;    ///< found only by folding gaps, which sparse sprites leave by chance
};

/// Pearson correlation from the sums over n pairs (a, b): of a, of b, of a * a, of b * b and of
/// a * b. The sums are whole numbers added exactly, so the order they were added in does not
/// matter.
double correlationFromSums(int n, std::int64_t sa, std::int64_t sb, std::int64_t saa,
                           std::int64_t sbb, std::int64_t sab) {
    const auto d = [](std::int64_t v) { return static_cast<double>(v); };
    const double cov = d(sab) - d(sa) * d(sb) / n;
    const double va = d(saa) - d(sa) * d(sa) / n;
    const double vb = d(sbb) - d(sb) * d(sb) / n;
    if (va <= 0 || vb <= 0) {
        // Flat on both sides: alike only if both are the same constant.
        return (va <= 0 && vb <= 0 && std::abs(d(sa) - d(sb)) < 1e-9) ? 1.0 : 0.0;
    }
    return cov / std::sqrt(va * vb);
}

/// Sum of x[i] * x[i + p] over the first n entries.
TAVREL_VECTOR_CLONES std::int64_t shiftedProducts(const int* x, int n, int p) {
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += static_cast<std::int64_t>(x[i]) * x[i + p];
    }
    return sum;
}

/// Correlations of a profile with itself shifted, each worked out when first asked for: the
/// sums of each side come from running totals, so a shift costs one pass of products.
class ShiftedCorrelations {
public:
    explicit ShiftedCorrelations(std::vector<int> x)
        : m_x(std::move(x)), m_known(m_x.size(), std::numeric_limits<double>::quiet_NaN()) {
        m_sums.assign(m_x.size() + 1, 0);
        m_squares.assign(m_x.size() + 1, 0);
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            m_sums[i + 1] = m_sums[i] + m_x[i];
            m_squares[i + 1] = m_squares[i] + static_cast<std::int64_t>(m_x[i]) * m_x[i];
        }
    }

    /// Correlation at shift p, 0 < p < size.
    double at(int p) {
        const auto u = [](int i) { return static_cast<std::size_t>(i); };
        double& known = m_known[u(p)];
        if (!std::isnan(known)) {
            return known;
        }
        const int size = static_cast<int>(m_x.size());
        const int n = size - p;
        const double r = correlationFromSums(n, m_sums[u(n)], m_sums[u(size)] - m_sums[u(p)],
                                             m_squares[u(n)], m_squares[u(size)] - m_squares[u(p)],
                                             shiftedProducts(m_x.data(), n, p));
        known = r;
        return r;
    }

private:
    std::vector<int> m_x;
    std::vector<std::int64_t> m_sums;
    std::vector<std::int64_t> m_squares;
    /// Correlation at each shift; not a number until worked out.
    std::vector<double> m_known;
};

/// Pearson correlation of the profile with itself shifted by p.
double shiftedCorrelation(const std::vector<int>& x, int p) {
    return ShiftedCorrelations(x).at(p);
}

/// The repeating pitch of the content between first and last, or 0 when nothing repeats. Any
/// smooth profile correlates with itself at small shifts, so only a peak that rises well above
/// the lowest correlation before it counts.
int findPitch(const std::vector<int>& counts, int first, int last, double& repetition) {
    const int span = last - first + 1;
    // At least a third of a pitch must overlap, so two cells are compared over real content.
    const int maxPitch = span * 3 / 4;
    if (maxPitch < kMinPitch) {
        return 0;
    }
    ShiftedCorrelations correlations(
        std::vector<int>(counts.begin() + first, counts.begin() + last + 1));
    // Shift 0 counts as 1, a shift as long as the span as -1.
    const auto r = [&](int p) { return p == 0 ? 1.0 : p >= span ? -1.0 : correlations.at(p); };
    // The first clear peak is the pitch; a later one can be higher when frames are alike only
    // every few cells, and it then speaks for the pitch as well.
    double lowest = 1.0;
    for (int p = 1; p <= maxPitch; ++p) {
        const double here = r(p);
        const bool peak = p >= kMinPitch && here >= r(p - 1) && here >= r(p + 1) &&
                          here - lowest >= kMinProminence && here >= kMinRepetition;
        if (peak) {
            repetition = here;
            for (int multiple = 2 * p; multiple <= maxPitch; multiple += p) {
                repetition = std::max(repetition, r(multiple));
            }
            return p;
        }
        lowest = std::min(lowest, here);
    }
    return 0;
}

/// The longest run of set phases around a circle of phases; its length, and where it starts.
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

/// Margins no wider than the gaps, on a sheet as long as a whole number of cells, may as well be
/// padding of cells that touch each other.
bool paddingLike(int n, int count, int lead, int trail, int gap) {
    return n % count == 0 && lead > 0 && trail > 0 && lead <= gap + 1 && trail <= gap + 1;
}

/// Cells parted by background: at least two runs of empty lines inside the content, all as
/// long and as far apart, with the content starting and ending a cell's width from them.
std::optional<AxisGuess> guessGappedAxis(const std::vector<int>& counts, int first, int last) {
    // The content ends at last, so every run that starts before it ends there at the latest.
    const auto runs = equalRuns([&](int i) { return counts[static_cast<std::size_t>(i)] == 0; },
                                first + 1, last, last);
    if (!runs) {
        return std::nullopt;
    }
    const auto& [starts, width] = *runs;
    if (starts.size() < 2) {
        return std::nullopt;
    }
    const int pitch = starts[1] - starts[0];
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

/// Sprites of different sizes, each centred in its own cell of cells that tile the sheet: the
/// background between them varies, but the sprites' middles keep to the middles of the cells.
std::optional<AxisGuess> guessCentredAxis(const std::vector<int>& counts) {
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
    if (auto gapped = guessGappedAxis(counts, first, last)) {
        return gapped;
    }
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
    // Phases of the pitch that are background in every cell; the longest (circular) run of them
    // is the spacing, and the cell starts right after it.
    std::vector<bool> empty(static_cast<std::size_t>(pitch), true);
    for (int i = first; i <= last; ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0) {
            empty[static_cast<std::size_t>(i % pitch)] = false;
        }
    }
    int gapStart = 0;
    const int gap = longestCircularRun(empty, gapStart);
    if (gap > 0 && n % pitch == 0 && (gapStart == 0 || gapStart + gap >= pitch)) {
        // The background around each sprite is padding inside cells that tile the whole image.
        AxisGuess g;
        g.offset = 0;
        g.size = pitch;
        g.count = n / pitch;
        g.repetition = repetition;
        return g.count >= 2 ? std::optional(g) : single;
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
    }
    return g;
}

bool sameCells(const AxisGuess& a, const AxisGuess& b) {
    return a.count == b.count && a.offset == b.offset && a.size == b.size && a.spacing == b.spacing;
}

/// Cells parted by gaps that stay empty in every cell, where the content is too sparse or too
/// unlike from cell to cell to repeat: in place of a single cell, or of gapped cells whose pitch
/// lets the gaps drift from cell to cell.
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

/// As guessAxisFromCounts, with the gaps folded onto a pitch where they show the cells better,
/// and where neither finds more than a single cell, sprites centred in cells.
std::optional<AxisGuess> guessAxis(const std::vector<int>& counts,
                                   const std::vector<std::uint8_t>& lines, int minLines) {
    auto axis = guessAxisFromCounts(counts, lines, minLines);
    if (!axis) {
        return axis;
    }
    auto folded = foldedAxis(counts, *axis);
    // Sprites centred in cells that tile the sheet leave gaps that may fold too; gaps inside
    // even margins are the better evidence, and a fold into the same cells confirms them.
    if (axis->count == 1 && !axis->bordered && !(folded && folded->evenMargins)) {
        if (auto centred = guessCentredAxis(counts)) {
            return folded && sameCells(*folded, *centred) ? folded : centred;
        }
    }
    return folded ? folded : axis;
}

bool cellHasContent(const ContentMask& mask, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h && y < mask.height; ++y) {
        const std::uint8_t* line = mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
        for (int x = x0; x < x0 + w && x < mask.width; ++x) {
            if (line[x] != 0) {
                return true;
            }
        }
    }
    return false;
}

/// Adds the pixels set in both and in either of two runs of mask bytes (each 0 or 1), eight at a
/// time: bytes of 0 or 1 add up without carrying, so the top byte of a word times 0x0101...01
/// is the sum of its bytes.
void countOverlap(const std::uint8_t* a, const std::uint8_t* b, int length, std::int64_t& both,
                  std::int64_t& either) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + i, sizeof wa);
        std::memcpy(&wb, b + i, sizeof wb);
        both += static_cast<std::int64_t>(((wa & wb) * kOnes) >> 56);
        either += static_cast<std::int64_t>(((wa | wb) * kOnes) >> 56);
    }
    for (; i < length; ++i) {
        both += a[i] & b[i];
        either += a[i] | b[i];
    }
}

/// Mean overlap (intersection over union of content) of neighbouring cells along the rows, or
/// down the columns: frames of one sheet look alike, packed pictures do not.
double neighbourLikeness(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                         bool across) {
    const int stepX = across ? cols.size + cols.spacing : 0;
    const int stepY = across ? 0 : rows.size + rows.spacing;
    double sum = 0.0;
    int pairs = 0;
    for (int r = 0; r < (across ? rows.count : rows.count - 1); ++r) {
        for (int c = 0; c < (across ? cols.count - 1 : 1); ++c) {
            const int x0 = cols.offset + c * (cols.size + cols.spacing);
            const int y0 = rows.offset + r * (rows.size + rows.spacing);
            std::int64_t both = 0;
            std::int64_t either = 0;
            const int length = std::min(x0 + cols.size, mask.width - stepX) - x0;
            const int yEnd = std::min(y0 + rows.size, mask.height - stepY);
            for (int y = y0; y < yEnd && length > 0; ++y) {
                const std::uint8_t* a =
                    mask.bits.data() + static_cast<std::size_t>(y) * mask.width + x0;
                const std::uint8_t* b = a + static_cast<std::ptrdiff_t>(stepY) * mask.width + stepX;
                countOverlap(a, b, length, both, either);
            }
            if (either > 0) {
                sum += static_cast<double>(both) / static_cast<double>(either);
                ++pairs;
            }
        }
    }
    return pairs > 0 ? sum / pairs : 0.0;
}

/// Mean number of separate pieces (runs of content lines with background between them) a cell
/// holds along an axis. A frame is one picture, a shelf of a packed atlas or two rows of frames
/// taken for one cell many.
double piecesAlong(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                   bool alongX) {
    double sum = 0.0;
    int cells = 0;
    for (int r = 0; r < rows.count; ++r) {
        for (int c = 0; c < cols.count; ++c) {
            const int x0 = cols.offset + c * (cols.size + cols.spacing);
            const int y0 = rows.offset + r * (rows.size + rows.spacing);
            const int x1 = std::min(x0 + cols.size, mask.width);
            const int y1 = std::min(y0 + rows.size, mask.height);
            std::vector<std::uint8_t> lines(static_cast<std::size_t>(alongX ? x1 - x0 : y1 - y0),
                                            0);
            // Mask bytes are 0 or 1: a column takes the union of the rows, a row whether it
            // holds a 1 at all.
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* line =
                    mask.bits.data() + static_cast<std::size_t>(y) * mask.width;
                if (alongX) {
                    for (int x = x0; x < x1; ++x) {
                        lines[static_cast<std::size_t>(x - x0)] |= line[x];
                    }
                } else if (x1 > x0) {
                    lines[static_cast<std::size_t>(y - y0)] =
                        std::memchr(line + x0, 1, static_cast<std::size_t>(x1 - x0)) != nullptr;
                }
            }
            int pieces = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                pieces += (lines[i] != 0 && (i == 0 || lines[i - 1] == 0)) ? 1 : 0;
            }
            sum += pieces;
            ++cells;
        }
    }
    return cells > 0 ? sum / cells : 0.0;
}

/// Whether the colour jumps at regular steps along the content of a single-cell axis (columns
/// when alongX): cells that fill each other's space, with no background between them, show
/// only there.
bool hiddenRepetition(const QImage& img, const AxisGuess& axis, bool alongX) {
    const int m = alongX ? img.height() : img.width();
    const int step = std::max(1, m / kEdgeSamples);
    std::vector<int> profile(static_cast<std::size_t>(axis.size), 0);
    // Every channel's difference, transparent pixels included as they are.
    const auto rawStep = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
    };
    // The image is ARGB32: its lines are read directly rather than pixel by pixel.
    for (int j = 0; j < m; j += step) {
        if (alongX) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(j)) + axis.offset;
            for (int i = 1; i < axis.size; ++i) {
                profile[static_cast<std::size_t>(i)] += rawStep(line[i - 1], line[i]);
            }
        } else {
            for (int i = 1; i < axis.size; ++i) {
                const int at = axis.offset + i;
                const QRgb a = reinterpret_cast<const QRgb*>(img.constScanLine(at - 1))[j];
                const QRgb b = reinterpret_cast<const QRgb*>(img.constScanLine(at))[j];
                profile[static_cast<std::size_t>(i)] += rawStep(a, b);
            }
        }
    }
    double repetition = 0.0;
    return axis.size > 2 && findPitch(profile, 1, axis.size - 1, repetition) != 0;
}

/// Cells of the pitch whose seams stand out along a single-cell axis (columns when alongX),
/// from where its content starts; the phases of that pitch that stay background in every cell
/// are the spacing. False when no seam pitch stands out.
bool seamAxis(SeamProfiles& profiles, const std::vector<int>& counts, AxisGuess& axis,
              const AxisGuess& other, bool alongX) {
    const int n = alongX ? profiles.width() : profiles.height();
    const int first = axis.offset;
    const int last = axis.offset + axis.size - 1;
    // Fewer seams are evidence enough when the other axis already shows cells.
    const int minCells = other.count > 1 ? kFewCells : kMinSeamCells;
    const std::vector<double>& profile = profiles.along(alongX);
    SeamPitch seams = findSeamPitch(profile, first, last, kMinPitch, minCells);
    // Sheets of square cells are common: the pitch of the other axis needs only show seams.
    const int square = other.size;
    if (seams.pitch == 0 && other.count > 1 && square >= kMinPitch &&
        2 * square <= last - first + 1) {
        double strength = seamStrength(profile, first, last, square);
        // Sprites padded inside their cells leave the lines along the cell edges nearly empty.
        double edge = 0.0;
        double all = 0.0;
        int edges = 0;
        for (int i = first; i <= last; ++i) {
            const int phase = (i - first) % square;
            all += counts[static_cast<std::size_t>(i)];
            if (phase == 0 || phase == square - 1) {
                edge += counts[static_cast<std::size_t>(i)];
                ++edges;
            }
        }
        if (edges > 0 && edge / edges <= kEmptyEdges * all / (last - first + 1)) {
            strength = std::max(strength, kSquareSeams);
        }
        if (strength >= kSquareSeams) {
            seams = {square, strength, strength / 2.0};
        }
    }
    const int pitch = seams.pitch;
    if (pitch == 0) {
        return false;
    }
    std::vector<bool> empty(static_cast<std::size_t>(pitch), true);
    for (int i = first; i <= last; ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0) {
            empty[static_cast<std::size_t>((i - first) % pitch)] = false;
        }
    }
    int gapStart = 0;
    const int gap = longestCircularRun(empty, gapStart);
    // The content starts a cell; a run of background elsewhere than at the cell's end is no gap.
    if (gap > 0 && (gapStart + gap) % pitch != 0) {
        return false;
    }
    int offset = first;
    int spacing = gap;
    // Cells end where their content ends, with the sheet, or before a margin as wide as the
    // one before them.
    if ((last + 1 - first + gap) % pitch != 0 && (n - first + gap) % pitch != 0 &&
        (first == 0 || n - 2 * first + gap < pitch || (n - 2 * first + gap) % pitch != 0)) {
        if (gap > 0) {
            return false;
        }
        // Lines drawn between the cells step twice: where they start and where they end. A line
        // closing the sheet has one before the first cell too.
        spacing = 0;
        for (int line = 1; line <= kThinLine && spacing == 0; ++line) {
            if ((n - first + line) % pitch == 0 &&
                seamStrength(profile, first - line, last, pitch) >= kSquareSeams) {
                spacing = line;
            } else if ((n - first - line) % pitch == 0 &&
                       seamStrength(profile, first + line, last, pitch) >= kSquareSeams) {
                spacing = line;
                offset = first + line;
            }
        }
        if (spacing == 0 || pitch - spacing < kMinPitch) {
            return false;
        }
    }
    int count = (last - offset) / pitch + 1;
    while (count > 1 && offset + count * pitch - spacing > n) {
        --count;
    }
    if (count < 2) {
        return false;
    }
    axis.offset = offset;
    axis.size = pitch - spacing;
    axis.count = count;
    axis.spacing = spacing;
    axis.repetition = std::min(1.0, seams.clarity / 2.0);
    return true;
}

/// Cells as large as a few square cells of the other axis, cut by seams as strong as those the
/// other axis has, are those square cells.
void splitSquareCells(SeamProfiles& profiles, AxisGuess& axis, const AxisGuess& other,
                      bool alongX) {
    const int square = other.size;
    if (axis.count < 2 || axis.spacing != 0 || axis.lined || other.spacing != 0 ||
        axis.size <= square || axis.size % square != 0) {
        return;
    }
    const std::vector<double>& profile = profiles.along(alongX);
    const int first = axis.offset;
    const int last = axis.offset + axis.count * axis.size - 1;
    double total = 0.0;
    for (int i = first + 1; i <= last; ++i) {
        total += profile[static_cast<std::size_t>(i)];
    }
    double inside = 0.0;
    int seams = 0;
    for (int i = first + square; i <= last; i += square) {
        if ((i - first) % axis.size != 0) {
            inside += profile[static_cast<std::size_t>(i)];
            ++seams;
        }
    }
    if (seams > 0 && total > 0.0 && inside / seams >= kSquareSeams * total / (last - first)) {
        axis.count *= axis.size / square;
        axis.size = square;
    }
}

/// Touching cells, found by the repetition of their content, that seams inside them cut finer:
/// frames alike only every few cells. True when split.
bool splitAtInnerSeams(SeamProfiles& profiles, AxisGuess& axis, bool alongX) {
    if (axis.count < 2 || axis.spacing != 0 || axis.lined || axis.gapped) {
        return false;
    }
    const int pitch = innerSeamPitch(profiles.along(alongX), axis.offset, axis.size, axis.count,
                                     kMinPitch, kClearSeams);
    if (pitch == 0) {
        return false;
    }
    axis.count *= axis.size / pitch;
    axis.size = pitch;
    return true;
}

/// Square cells tiling the whole sheet whose seams show along both axes, where neither axis
/// alone shows cells. True when found.
bool squareSeams(SeamProfiles& profiles, AxisGuess& cols, AxisGuess& rows) {
    if (cols.bordered || rows.bordered) {
        return false;
    }
    const int w = profiles.width();
    const int h = profiles.height();
    const std::vector<double>& across = profiles.along(true);
    const std::vector<double>& down = profiles.along(false);
    const auto strength = [&](int p) {
        return std::min(seamStrength(across, 0, w - 1, p), seamStrength(down, 0, h - 1, p));
    };
    int best = 0;
    double bestStrength = 0.0;
    for (int p = kMinPitch; p * kMinSeamCells <= std::max(w, h) && p <= std::min(w, h) / 2; ++p) {
        if (w % p == 0 && h % p == 0) {
            const double s = strength(p);
            if (s > bestStrength) {
                best = p;
                bestStrength = s;
            }
        }
    }
    if (best == 0 || bestStrength < kSquareSeams) {
        return false;
    }
    for (int d = kMinPitch; d < best; ++d) {
        if (best % d == 0 && strength(d) >= kSquareSeams) {
            best = d;
            break;
        }
    }
    cols = {0, best, 0, w / best, kSquareRepetition};
    rows = {0, best, 0, h / best, kSquareRepetition};
    return true;
}

/// Square frames joined smoothly along a strip (columns when alongX) as long as a whole number of
/// them, in place of a single cell or of cells a few squares long that seams alone cut. True when
/// found.
bool squareStrip(const QImage& img, SeamProfiles& profiles, AxisGuess& along,
                 const AxisGuess& across, bool seamedAlong, bool alongX) {
    const int n = alongX ? profiles.width() : profiles.height();
    const int side = alongX ? profiles.height() : profiles.width();
    if (across.count != 1 || across.bordered || along.lined || along.bordered) {
        return false;
    }
    const bool joined = seamedAlong && along.spacing == 0 && along.offset == 0 &&
                        along.size % side == 0 && along.count * along.size == n;
    if (along.count != 1 && !joined) {
        return false;
    }
    const int count = squareStripCells(img, alongX, profiles.along(alongX), kSquareSeams);
    if (count <= along.count) {
        return false;
    }
    along = {0, side, 0, count, kSquareRepetition};
    return true;
}

/// A single-cell axis spans the whole image unless the sheet has a margin on the other axis.
void settleSingleAxis(AxisGuess& axis, const AxisGuess& other, int n) {
    if (axis.count == 1 && other.offset == 0) {
        axis.offset = 0;
        axis.size = n;
    }
}

} // namespace

std::optional<PixelGridGuess> guessGridFromPixels(const QImage& image) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return std::nullopt;
    }
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const ContentMask mask = contentMask(img);
    auto cols = guessAxis(mask.columnCounts, mask.lineColumns, kMinLines);
    auto rows = guessAxis(mask.rowCounts, mask.lineRows, kMinLines);
    // Lines drawn across the other axis vouch for as few as two along this one.
    for (auto [axis, other, counts, lines] :
         {std::tuple(&rows, &cols, &mask.rowCounts, &mask.lineRows),
          std::tuple(&cols, &rows, &mask.columnCounts, &mask.lineColumns)}) {
        if (*axis && *other && (*other)->lined && !(*axis)->lined) {
            if (auto lined = guessAxis(*counts, *lines, kFewestCrossedLines);
                lined && lined->lined) {
                *axis = lined;
            }
        }
    }
    // Cells drawn edge to edge leave no background between them: their seams may still show.
    SeamProfiles profiles(img);
    bool seamed = false;
    bool cutFiner = false;
    if (cols && rows) {
        const AxisGuess singleCols = *cols;
        const AxisGuess singleRows = *rows;
        // Without a background, the content mask repeats with the colours of the cells, and the
        // seams between them are the better evidence.
        const auto seamable = [&](AxisGuess& axis, int n) {
            if (axis.bordered || axis.lined) {
                return false;
            }
            if (axis.count > 1 && mask.backgroundless) {
                axis.offset = 0;
                axis.size = n;
                axis.spacing = 0;
                axis.count = 1;
                return true;
            }
            return axis.count == 1;
        };
        const bool seamCols = seamable(*cols, mask.width) &&
                              seamAxis(profiles, mask.columnCounts, *cols, *rows, true);
        const bool seamRows =
            seamable(*rows, mask.height) && seamAxis(profiles, mask.rowCounts, *rows, *cols, false);
        if (!seamCols) {
            *cols = singleCols;
        }
        if (!seamRows) {
            *rows = singleRows;
        }
        // Along a strip, slices far thinner than the strip is wide are bands of a picture.
        if (seamCols && rows->count == 1 && cols->size * kMostStretch < rows->size) {
            *cols = singleCols;
        } else if (seamRows && cols->count == 1 && rows->size * kMostStretch < cols->size) {
            *rows = singleRows;
        } else {
            seamed = seamCols || seamRows;
        }
        if (squareStrip(img, profiles, *cols, *rows, seamCols, true) ||
            squareStrip(img, profiles, *rows, *cols, seamRows, false)) {
            seamed = true;
        }
        if (cols->count == 1 && rows->count == 1) {
            seamed = squareSeams(profiles, *cols, *rows) || seamed;
        }
        // Square cells cut at seams across; the content down may repeat only every few cells.
        if (seamCols && !seamRows) {
            splitSquareCells(profiles, *rows, *cols, false);
        } else if (seamRows && !seamCols) {
            splitSquareCells(profiles, *cols, *rows, true);
        }
        // Touching cells whose content repeats only every few of them: clear seams cut them.
        cutFiner = !seamCols && splitAtInnerSeams(profiles, *cols, true);
        cutFiner = (!seamRows && splitAtInnerSeams(profiles, *rows, false)) || cutFiner;
        seamed = seamed || cutFiner;
    }
    if (!cols || !rows || (cols->count < 2 && rows->count < 2)) {
        return std::nullopt;
    }
    // Along a single cell of a sheet with a margin, the cell is only as large as its content;
    // when the content sits off the middle, its padding may as well be part of the cell. Such
    // guesses, those of touching cells that leave part of the sheet over, and strips whose gaps
    // could be padding are never sure.
    const auto unsure = [](const AxisGuess& a, const AxisGuess& other, int n) {
        if (a.count == 1) {
            const int lead = a.offset;
            const int trail = n - a.offset - a.size;
            return !a.bordered && other.offset != 0 && std::abs(lead - trail) > 1;
        }
        // In a strip, margins and gaps that could be padding leave the cell size open; gaps that
        // nothing but a fold shows may be there by chance between sparse sprites.
        return (a.spacing == 0 && (n - a.offset) % a.size != 0) ||
               (a.paddingLike && (other.count == 1 || a.spacing == 0)) || a.foldOnly;
    };
    // A single cell stretched over the whole sheet may hide cells that touch each other.
    const bool hidden = (cols->count == 1 && !cols->bordered && rows->offset == 0 &&
                         hiddenRepetition(img, *cols, true)) ||
                        (rows->count == 1 && !rows->bordered && cols->offset == 0 &&
                         hiddenRepetition(img, *rows, false));
    const double ceiling =
        seamed || hidden || unsure(*cols, *rows, mask.width) || unsure(*rows, *cols, mask.height)
            ? kUnsureConfidence
            : 1.0;
    settleSingleAxis(*cols, *rows, mask.width);
    settleSingleAxis(*rows, *cols, mask.height);

    // Every cell of the grid should hold something; the last row may be partly filled.
    int filled = 0;
    int judged = 0;
    const int judgedRows = rows->count > 1 ? rows->count - 1 : 1;
    for (int r = 0; r < judgedRows; ++r) {
        for (int c = 0; c < cols->count; ++c) {
            ++judged;
            filled += cellHasContent(mask, cols->offset + c * (cols->size + cols->spacing),
                                     rows->offset + r * (rows->size + rows->spacing), cols->size,
                                     rows->size)
                          ? 1
                          : 0;
        }
    }
    double repetition = 1.0;
    for (const AxisGuess* axis : {&*cols, &*rows}) {
        if (axis->count > 1) {
            repetition = std::min(repetition, axis->repetition);
        }
    }
    // A few rows are compared with each other as well: a few cells are little evidence of a
    // repetition unless they look alike.
    double likeness = neighbourLikeness(mask, *cols, *rows, cols->count > 1);
    if (cols->count > 1 && cols->count <= kFewCells && rows->count > 1 &&
        rows->count <= kFewCells) {
        likeness = std::min(likeness, neighbourLikeness(mask, *cols, *rows, false));
    }
    likeness = std::min(1.0, likeness / kLikeNeighbours);
    // Seams that clear show the grid whatever the cells hold, as do gaps of background that stay
    // empty between all cells.
    if (cutFiner) {
        likeness = 1.0;
    }
    if ((cols->count < 2 || cols->gapped) && (rows->count < 2 || rows->gapped) &&
        std::max(cols->count, rows->count) >= kFoldedCells) {
        likeness = 1.0;
    }
    // Along an axis of few cells, each should hold one picture.
    double pictures = 1.0;
    for (const bool alongX : {true, false}) {
        if ((alongX ? cols : rows)->count <= kFewCells) {
            pictures = std::min(
                pictures, kMostPieces / std::max(1.0, piecesAlong(mask, *cols, *rows, alongX)));
        }
    }
    // Grid lines drawn between all cells leave no doubt, whatever the cells hold, as long as no
    // line crosses a single cell.
    const auto linedAxis = [](const AxisGuess& a, const std::vector<std::uint8_t>& lines) {
        if (a.count > 1) {
            return a.lined;
        }
        for (int i = a.offset; i < a.offset + a.size; ++i) {
            if (lines[static_cast<std::size_t>(i)] != 0) {
                return false;
            }
        }
        return true;
    };
    const bool lined = linedAxis(*cols, mask.lineColumns) && linedAxis(*rows, mask.lineRows);
    const double confidence = lined
                                  ? 1.0
                                  : std::clamp(repetition * likeness * pictures *
                                                   std::sqrt(static_cast<double>(filled) / judged),
                                               0.0, ceiling);
    if (confidence < kMinConfidence) {
        return std::nullopt;
    }
    PixelGridGuess guess;
    guess.grid.frameWidth = cols->size;
    guess.grid.frameHeight = rows->size;
    guess.grid.sheetOffsetX = cols->offset;
    guess.grid.sheetOffsetY = rows->offset;
    guess.grid.horizontalSpacing = cols->spacing;
    guess.grid.verticalSpacing = rows->spacing;
    guess.grid.columns = cols->count;
    guess.grid.rows = rows->count;
    guess.confidence = confidence;
    return guess;
}

QString pixelGridMessage(const PixelGridGuess& guess) {
    return withGridNumbers(QStringLiteral("Detected from pixels: %1 x %2 cells of %3x%4, offset "
                                          "%5,%6, spacing %7,%8 (confidence %9 %)"),
                           guess.grid)
        .arg(static_cast<int>(std::lround(guess.confidence * 100)));
}

} // namespace tavrel
