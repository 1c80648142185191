#include "imaging/grid_guess/seamed_cells.h"

#include "imaging/grid_guess/axis_spacing.h"
#include "imaging/grid_guess/cell_seams.h"
#include "imaging/square_strip.h"

#include <algorithm>
#include <vector>

namespace tavrel {

namespace {

/// Seams alone must cut an axis into at least this many cells to tell them from a picture's lines.
constexpr int kMinSeamCells = 4;
/// How much the seams at the other axis's pitch must step more than the mean.
constexpr double kSquareSeams = 2.0;
/// Lines along the cell edges holding at most this share of the mean content are nearly empty.
constexpr double kEmptyEdges = 0.2;
/// Square cells found by their seams alone are little evidence of a repetition.
constexpr double kSquareRepetition = 0.6;
/// Cells cut by seams alone are at most this many times longer across a strip than along it.
constexpr int kMostStretch = 4;
/// Seams inside touching cells that step this many times the mean are the edges of finer cells.
constexpr double kClearSeams = 8.0;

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

} // namespace

SeamedCells findSeamedCells(const QImage& img, const ContentMask& mask, AxisGuess& cols,
                            AxisGuess& rows) {
    SeamProfiles profiles(img);
    SeamedCells found;
    const AxisGuess singleCols = cols;
    const AxisGuess singleRows = rows;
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
    const bool seamCols =
        seamable(cols, mask.width) && seamAxis(profiles, mask.columnCounts, cols, rows, true);
    const bool seamRows =
        seamable(rows, mask.height) && seamAxis(profiles, mask.rowCounts, rows, cols, false);
    if (!seamCols) {
        cols = singleCols;
    }
    if (!seamRows) {
        rows = singleRows;
    }
    // Along a strip, slices far thinner than the strip is wide are bands of a picture.
    if (seamCols && rows.count == 1 && cols.size * kMostStretch < rows.size) {
        cols = singleCols;
    } else if (seamRows && cols.count == 1 && rows.size * kMostStretch < cols.size) {
        rows = singleRows;
    } else {
        found.seamed = seamCols || seamRows;
    }
    if (squareStrip(img, profiles, cols, rows, seamCols, true) ||
        squareStrip(img, profiles, rows, cols, seamRows, false)) {
        found.seamed = true;
    }
    if (cols.count == 1 && rows.count == 1) {
        found.seamed = squareSeams(profiles, cols, rows) || found.seamed;
    }
    // Square cells cut at seams across; the content down may repeat only every few cells.
    if (seamCols && !seamRows) {
        splitSquareCells(profiles, rows, cols, false);
    } else if (seamRows && !seamCols) {
        splitSquareCells(profiles, cols, rows, true);
    }
    // Touching cells whose content repeats only every few of them: clear seams cut them.
    found.cutFiner = !seamCols && splitAtInnerSeams(profiles, cols, true);
    found.cutFiner = (!seamRows && splitAtInnerSeams(profiles, rows, false)) || found.cutFiner;
    found.seamed = found.seamed || found.cutFiner;
    return found;
}

} // namespace tavrel
