/*
 * Builds and guesses the sprite-sheet grid. calculateFrames cuts GridParams into cells, and
 * detectGrid guesses square cells from the image size alone. applyDetectedGrid and deriveCellSize
 * turn a guess or a new image into new GridParams, while exceedsCellLimit guards cell creation.
 */
#include "model/frame_grid.h"

#include "base/log.h"
#include "base/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavrel {

QString withGridNumbers(const QString& text, const GridParams& g) {
    // Each QString::arg call fills the lowest-numbered placeholder left, so the order of the calls
    // fixes which number goes to each of %1 through %8.
    return text.arg(g.columns)
        .arg(g.rows)
        .arg(g.frameWidth)
        .arg(g.frameHeight)
        .arg(g.sheetOffsetX)
        .arg(g.sheetOffsetY)
        .arg(g.horizontalSpacing)
        .arg(g.verticalSpacing);
}

bool exceedsCellLimit(const GridParams& g) {
    // Short-circuit order keeps the product in range: it is computed only once both counts are at
    // most 2^20, so it is at most 2^40 and cannot overflow int64.
    return g.columns > 0 && g.rows > 0 &&
           (g.columns > kMaxGridCells || g.rows > kMaxGridCells ||
            g.columns * g.rows > kMaxGridCells);
}

QString tooManyCellsMessage(const GridParams& g) {
    return QStringLiteral("Too many cells: %1 x %2 is more than %3. The grid was not changed.")
        .arg(g.columns)
        .arg(g.rows)
        .arg(kMaxGridCells);
}

FrameList calculateFrames(const GridParams& g) {
    auto cells = std::make_shared<std::vector<FrameRect>>();
    if (g.columns > 0 && g.rows > 0) {
        if (exceedsCellLimit(g)) {
            // Only a damaged stored value or record gets here; the program stays usable.
            qCWarning(lcTavrel).noquote()
                << QStringLiteral("A grid of %1 x %2 cells is too large; no cells are made")
                       .arg(g.columns)
                       .arg(g.rows);
            return cells;
        }
        // Reserving happens only after the limit check and only for positive counts, so no
        // negative or huge size reaches reserve. With a count of zero or less the loops below run
        // no times.
        cells->reserve(static_cast<size_t>(g.columns * g.rows));
    }
    std::int64_t counter = 0;
    for (std::int64_t r = 0; r < g.rows; ++r) {
        for (std::int64_t c = 0; c < g.columns; ++c) {
            FrameRect f;
            f.index = counter++;
            f.row = r;
            f.col = c;
            // Cells step by cell size plus spacing from the offset: offset 10, spacing 2 and width
            // 32 put column 2 at 10 + 2 × 34 = 78.
            f.left = g.sheetOffsetX + static_cast<double>(c) * (g.horizontalSpacing + g.frameWidth);
            f.top = g.sheetOffsetY + static_cast<double>(r) * (g.verticalSpacing + g.frameHeight);
            f.cellWidth = g.frameWidth;
            f.cellHeight = g.frameHeight;
            cells->push_back(f);
        }
    }
    return cells;
}

std::optional<DetectedGrid> detectGrid(double W, double H) {
    std::optional<DetectedGrid> best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const double s : candidateFrameSizes) {
        const auto cols = roundHalfAway(W / s);
        const auto rows = roundHalfAway(H / s);
        if (cols < 1 || rows < 1) {
            continue;
        }
        // errW is how far the cell width implied by a whole column count misses the candidate: W
        // 500 and s 64 give 8 columns of 62.5, an error of 1.5, within tolerance.
        const double errW = std::abs(W / static_cast<double>(cols) - s);
        const double errH = std::abs(H / static_cast<double>(rows) - s);
        if (errW >= gridDetectionTolerance || errH >= gridDetectionTolerance) {
            continue;
        }
        const double score = errW + errH;
        const std::int64_t bestCols = best ? best->columns : 999;
        // Equal scores keep the fewer columns, so a 512 x 256 image, exact at both 256 and 128,
        // stays 2 x 1 rather than 4 x 2.
        if (score < bestScore || (score == bestScore && cols < bestCols)) {
            best = DetectedGrid{cols, rows, W / static_cast<double>(cols),
                                H / static_cast<double>(rows)};
            bestScore = score;
        }
    }
    return best;
}

QString autoDetectedMessage(const DetectedGrid& g) {
    return QStringLiteral("Auto-detected grid: %1 x %2 (%3x%4 frames)")
        .arg(g.columns)
        .arg(g.rows)
        .arg(truncToInt(g.frameWidth))
        .arg(truncToInt(g.frameHeight));
}

GridParams applyDetectedGrid(const GridParams& grid, const DetectedGrid& d) {
    GridParams g = grid;
    g.columns = d.columns;
    g.rows = d.rows;
    g.frameWidth = d.frameWidth;
    g.frameHeight = d.frameHeight;
    g.sheetOffsetX = g.sheetOffsetY = 0.0;
    g.horizontalSpacing = g.verticalSpacing = 0.0;
    return g;
}

namespace {
double firstCellSide(std::int64_t side, std::int64_t count) {
    // A count of zero divides to +infinity and a negative count to a negative size; both
    // end up clamped to 1..side.
    const double q = count != 0 ? std::floor(static_cast<double>(side) / static_cast<double>(count))
                                : std::numeric_limits<double>::infinity();
    // hi is at least 1, so the clamp range stays valid for a side of 0 or less. Side 100 with 3
    // columns gives floor(33.3) = 33.
    const double hi = std::max<double>(1.0, static_cast<double>(side));
    return std::clamp(q, 1.0, hi);
}
} // namespace

GridParams deriveCellSize(const GridParams& grid, std::int64_t w, std::int64_t h,
                          bool limitCounts) {
    GridParams g = grid;
    g.frameWidth = firstCellSide(w, grid.columns);
    g.frameHeight = firstCellSide(h, grid.rows);
    // Counts are lowered only after both sizes were taken from the old counts, so an image 2 wide
    // with 5 columns gets width 1 and then 2 columns.
    if (limitCounts) {
        if (w < g.columns) {
            g.columns = w;
        }
        if (h < g.rows) {
            g.rows = h;
        }
    }
    return g;
}

} // namespace tavrel
