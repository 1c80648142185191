#include "imaging/grid_guess/guess_confidence.h"

#include "imaging/grid_guess/background_bands.h"
#include "imaging/grid_guess/mask_overlap.h"
#include "imaging/grid_guess/repetition_pitch.h"
#include "imaging/grid_guess/room_left.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tavrel {

namespace {

/// Neighbouring frames that overlap this much (intersection over union) count as fully alike.
constexpr double kLikeNeighbours = 0.5;
/// Pairs of neighbouring cells compared at most, about, to tell how alike they are.
constexpr int kSampledPairs = 512;
/// Separate pieces a frame may hold across a strip before it looks like several pictures.
constexpr double kMostPieces = 1.5;
/// At most one pixel in this many along the lines between cells may be content running across
/// them, such as stray specks.
constexpr long long kStrayShare = 200;
/// Lines sampled across the image for the colour steps along a single cell.
constexpr int kEdgeSamples = 256;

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

/// Whether background parts every two touching cells: no content but a stray pixel here and
/// there runs across the lines between them, along either axis, though the background around
/// the sprites varies from cell to cell.
bool partedByBackground(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows) {
    if (cols.spacing != 0 || rows.spacing != 0 || (cols.count < 2 && rows.count < 2)) {
        return false;
    }
    const auto at = [&](int x, int y) {
        return mask.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                         static_cast<std::size_t>(x)] != 0;
    };
    const int bottom = std::min(mask.height, rows.offset + rows.count * rows.size);
    const int right = std::min(mask.width, cols.offset + cols.count * cols.size);
    long long length = 0;
    long long crossed = 0;
    for (int k = 1; k < cols.count; ++k) {
        const int x = cols.offset + k * cols.size;
        for (int y = rows.offset; y < bottom; ++y) {
            crossed += at(x - 1, y) && at(x, y) ? 1 : 0;
        }
        length += bottom - rows.offset;
    }
    for (int k = 1; k < rows.count; ++k) {
        const int y = rows.offset + k * rows.size;
        for (int x = cols.offset; x < right; ++x) {
            crossed += at(x, y - 1) && at(x, y) ? 1 : 0;
        }
        length += right - cols.offset;
    }
    return crossed * kStrayShare <= length;
}

/// Which cells of the grid hold content, row by row.
class FilledCells {
public:
    FilledCells(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows)
        : m_columns(cols.count),
          m_filled(static_cast<std::size_t>(cols.count) * static_cast<std::size_t>(rows.count)) {
        for (int r = 0; r < rows.count; ++r) {
            for (int c = 0; c < cols.count; ++c) {
                m_filled[index(c, r)] = cellHasContent(
                    mask, cols.offset + c * (cols.size + cols.spacing),
                    rows.offset + r * (rows.size + rows.spacing), cols.size, rows.size);
            }
        }
    }

    bool at(int c, int r) const { return m_filled[index(c, r)]; }

    /// The share of cells that hold content up to the last that does, counted row by row or
    /// column by column, whichever reads more of them filled: frames fill a grid in one order
    /// and the cells after the last frame stay empty.
    double shareBeforeLast() const {
        const int rows = m_columns > 0 ? static_cast<int>(m_filled.size()) / m_columns : 0;
        double best = 0.0;
        for (const bool byRow : {true, false}) {
            int filled = 0;
            int judged = 0;
            int seen = 0;
            const int outer = byRow ? rows : m_columns;
            const int inner = byRow ? m_columns : rows;
            for (int i = 0; i < outer; ++i) {
                for (int j = 0; j < inner; ++j) {
                    ++seen;
                    if (byRow ? at(j, i) : at(i, j)) {
                        ++filled;
                        judged = seen;
                    }
                }
            }
            if (judged > 0) {
                best = std::max(best, static_cast<double>(filled) / judged);
            }
        }
        return best;
    }

private:
    std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(c);
    }

    int m_columns;
    std::vector<bool> m_filled;
};

/// Mean overlap (intersection over union of content) of neighbouring cells along the rows, or
/// down the columns: frames of one sheet look alike, packed pictures do not. An empty cell beside
/// a frame is not unlike it, only unused: such pairs are left out.
double neighbourLikeness(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                         const FilledCells& filled, bool across) {
    const int stepX = across ? cols.size + cols.spacing : 0;
    const int stepY = across ? 0 : rows.size + rows.spacing;
    double sum = 0.0;
    int pairs = 0;
    // On a sheet of many cells, every few rows of pairs tell as much as all of them.
    const int lines = across ? rows.count : rows.count - 1;
    const int perLine = across ? cols.count - 1 : 1;
    const int stride = std::max(1, lines * perLine / kSampledPairs);
    for (int r = 0; r < lines; r += stride) {
        for (int c = 0; c < perLine; ++c) {
            if (!filled.at(c, r) || !filled.at(across ? c + 1 : c, across ? r : r + 1)) {
                continue;
            }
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

/// Whether the pixels leave the cells along an axis of n pixels (along x when alongX) open. Along
/// a single cell of a sheet with a margin, the cell is only as large as its content; when the
/// content sits off the middle (by a pixel, where the nearer margin is the other axis's),
/// or leaves margins far wider than the other axis's, its padding may as well be part of the
/// cell. Such guesses, those of touching cells
/// that leave part of the sheet over or room for more cells, gapped cells whose margins differ
/// at the two ends, and strips whose gaps could be padding are never sure.
bool unsure(const AxisGuess& a, const AxisGuess& other, bool alongX, int n) {
    if (a.count == 1) {
        const int lead = a.offset;
        const int trail = n - a.offset - a.size;
        return !a.bordered && other.offset != 0 &&
               (std::abs(lead - trail) > 1 ||
                (lead != trail && std::min(lead, trail) == other.offset) ||
                bandsBeyondTheMargin(a, other, n));
    }
    // In a strip, margins and gaps that could be padding leave the cell size open; gaps that
    // nothing but a fold shows may be there by chance between sparse sprites.
    return (a.spacing == 0 && (n - a.offset) % a.size != 0) ||
           (a.paddingLike && (other.count == 1 || a.spacing == 0)) || a.foldOnly ||
           bandAtOneEnd(a, n) || roomForMoreCells(a, other, alongX, n);
}

/// Whether no content runs across the line through the sheet's middle, with content on both
/// sides of it; counts are the content pixels per line.
bool partedAtTheMiddle(const std::vector<int>& counts) {
    const auto n = counts.size();
    const auto isContent = [](int c) { return c != 0; };
    return n % 2 == 0 && n >= 2 * kMinPitch && (counts[n / 2 - 1] == 0 || counts[n / 2] == 0) &&
           std::any_of(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(n / 2),
                       isContent) &&
           std::any_of(counts.begin() + static_cast<std::ptrdiff_t>(n / 2), counts.end(),
                       isContent);
}

/// Cells between drawn grid lines, or a single cell no drawn line crosses.
bool linedAxis(const AxisGuess& a, const std::vector<std::uint8_t>& lines) {
    if (a.count > 1) {
        return a.lined;
    }
    for (int i = a.offset; i < a.offset + a.size; ++i) {
        if (lines[static_cast<std::size_t>(i)] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

double confidenceCeiling(const QImage& img, const ContentMask& mask, const AxisGuess& cols,
                         const AxisGuess& rows, bool seamed) {
    // A single cell stretched over the whole sheet may hide cells that touch each other.
    const bool hidden = (cols.count == 1 && !cols.bordered && rows.offset == 0 &&
                         hiddenRepetition(img, cols, true)) ||
                        (rows.count == 1 && !rows.bordered && cols.offset == 0 &&
                         hiddenRepetition(img, rows, false));
    // A single column stretched over the whole sheet whose content keeps to one half of it may
    // sit beside frames too faint to see, as a row's last frames fading out leave it (a row of
    // small pictures at the top of their cells is no such sign: it may be a row of icons); a
    // single cell no content crosses at its middle may be two rows (or columns) of cells as
    // well as one of tall (or long) cells.
    const bool halfEmpty =
        cols.count == 1 && rows.offset == 0 && contentInOneHalf(mask.columnCounts);
    const bool crossed =
        (cols.count == 1 && rows.count > 1 && partedAtTheMiddle(mask.columnCounts)) ||
        (rows.count == 1 && cols.count > 1 && partedAtTheMiddle(mask.rowCounts));
    return seamed || hidden || halfEmpty || crossed || unsure(cols, rows, true, mask.width) ||
                   unsure(rows, cols, false, mask.height)
               ? kUnsureConfidence
               : 1.0;
}

double gridConfidence(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows,
                      bool cutFiner, double ceiling) {
    // Every cell of the grid should hold something, up to the last frame.
    const FilledCells filled(mask, cols, rows);
    double repetition = 1.0;
    for (const AxisGuess* axis : {&cols, &rows}) {
        if (axis->count > 1) {
            repetition = std::min(repetition, axis->repetition);
        }
    }
    // A few rows are compared with each other as well: a few cells are little evidence of a
    // repetition unless they look alike.
    double likeness = neighbourLikeness(mask, cols, rows, filled, cols.count > 1);
    if (cols.count > 1 && cols.count <= kFewCells && rows.count > 1 && rows.count <= kFewCells) {
        likeness = std::min(likeness, neighbourLikeness(mask, cols, rows, filled, false));
    }
    // Cells parted by background along the rows need only look alike down the columns, as a
    // sprite turning from column to column repeats down them.
    if (cols.gapped && cols.count > 1 && rows.count > 1 && !rows.gapped) {
        likeness = std::max(likeness, neighbourLikeness(mask, cols, rows, filled, false));
    }
    likeness = std::min(1.0, likeness / kLikeNeighbours);
    // Seams that clear show the grid whatever the cells hold, as do gaps of background that stay
    // empty between all cells.
    if (cutFiner) {
        likeness = 1.0;
    }
    if ((cols.count < 2 || cols.gapped) && (rows.count < 2 || rows.gapped) &&
        std::max(cols.count, rows.count) >= kFoldedCells) {
        likeness = 1.0;
    }
    // Along an axis of few cells, each should hold one picture.
    double pictures = 1.0;
    for (const bool alongX : {true, false}) {
        if ((alongX ? cols : rows).count <= kFewCells) {
            pictures = std::min(pictures,
                                kMostPieces / std::max(1.0, piecesAlong(mask, cols, rows, alongX)));
        }
    }
    // Grid lines drawn between all cells leave no doubt, whatever the cells hold, as long as no
    // line crosses a single cell.
    const bool lined = linedAxis(cols, mask.lineColumns) && linedAxis(rows, mask.lineRows);
    if (lined) {
        return 1.0;
    }
    const double fill = pictures * std::sqrt(filled.shareBeforeLast());
    const double plain = std::clamp(repetition * likeness * fill, 0.0, ceiling);
    // Sprites that turn or change from cell to cell look unlike their neighbours; background
    // between all of them still shows the cells, though not for sure.
    if (plain < kUnsureConfidence && partedByBackground(mask, cols, rows)) {
        return std::max(plain, std::min({repetition * fill, ceiling, kUnsureConfidence}));
    }
    return plain;
}

} // namespace tavrel
