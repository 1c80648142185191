#include "imaging/grid_guess/laid_out_reading.h"

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/room_left.h"
#include "imaging/grid_guess/whole_cells.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

/// The background after the last of cells along an axis of n pixels.
int trailOf(const WholeCells& cells, int n) {
    return n - cells.offset - cells.count * cells.size - (cells.count - 1) * cells.spacing;
}

/// The margin (and gap) of the layout several gapped cells show along an axis of n pixels: the
/// cells grown alike at both sides until their margins, alike at both ends, are as wide as the
/// gaps between them.
std::optional<int> layoutMargin(const WholeCells& cells, int n) {
    if (cells.count < 2 || cells.spacing <= 0 || trailOf(cells, n) != cells.offset ||
        cells.spacing < cells.offset || cells.spacing > 2 * cells.offset) {
        return std::nullopt;
    }
    return 2 * cells.offset - cells.spacing;
}

/// Whether lines [from, to) hold no content.
bool emptyLines(const std::vector<int>& counts, int from, int to) {
    for (int line = from; line < to; ++line) {
        if (counts[static_cast<std::size_t>(line)] != 0) {
            return false;
        }
    }
    return true;
}

/// Count cells of the layout with margin along an axis, if they fill it exactly and leave their
/// margins and gaps empty.
std::optional<WholeCells> cellsOfLayout(const std::vector<int>& counts, int margin, int count) {
    const auto n = static_cast<int>(counts.size());
    const int room = n - margin * (count + 1);
    if (room < count * kMinPitch || room % count != 0) {
        return std::nullopt;
    }
    const WholeCells cells{margin, room / count, margin, count};
    for (int i = 0; i <= count; ++i) {
        const int start = i * (cells.size + margin);
        if (!emptyLines(counts, start, start + margin)) {
            return std::nullopt;
        }
    }
    return cells;
}

/// Whether every cell along an axis holds some content.
bool everyCellFilled(const std::vector<int>& counts, const WholeCells& cells) {
    for (int i = 0; i < cells.count; ++i) {
        const int start = cells.offset + i * (cells.size + cells.spacing);
        if (emptyLines(counts, start, start + cells.size)) {
            return false;
        }
    }
    return true;
}

/// The cells of the layout with margin along an axis: count of them where there are several and
/// they fit, else those, every one holding content, whose side comes nearest side (a single
/// cell spanning the sheet may as well be several rows of frames).
std::optional<WholeCells> fillingCells(const std::vector<int>& counts, int margin, int count,
                                       int side) {
    if (count > 1) {
        if (const auto kept = cellsOfLayout(counts, margin, count)) {
            return kept;
        }
    }
    std::optional<WholeCells> nearest;
    double nearestRatio = std::numeric_limits<double>::max();
    const auto n = static_cast<int>(counts.size());
    for (int k = 1; k * kMinPitch <= n; ++k) {
        const auto cells = cellsOfLayout(counts, margin, k);
        if (!cells || !everyCellFilled(counts, *cells)) {
            continue;
        }
        const double ratio = std::abs(std::log(static_cast<double>(cells->size) / side));
        if (ratio < nearestRatio) {
            nearestRatio = ratio;
            nearest = cells;
        }
    }
    return nearest;
}

/// Cells whose content's middle lies further apart than this share of a cell between every other
/// cell and the rest hold it unlike, as halves of figures hugging the line between them do.
constexpr double kAlternatingShift = 0.25;

/// Whether the content's middle in the cells along an axis moves back and forth from cell to
/// cell, as the halves of figures either side of the lines between them do (a sequence growing
/// or moving over its frames drifts instead); counts are the content pixels per line of the axis.
bool alternatingMiddles(const std::vector<int>& counts, const WholeCells& cells) {
    double sums[2] = {0.0, 0.0};
    int filled[2] = {0, 0};
    for (int i = 0; i < cells.count; ++i) {
        const int start = cells.offset + i * (cells.size + cells.spacing);
        double weight = 0.0;
        double moment = 0.0;
        for (int line = start; line < start + cells.size; ++line) {
            const auto count = static_cast<double>(counts[static_cast<std::size_t>(line)]);
            weight += count;
            moment += count * (line - start + 0.5);
        }
        if (weight > 0.0) {
            sums[i % 2] += moment / weight / cells.size;
            ++filled[i % 2];
        }
    }
    return filled[0] > 0 && filled[1] > 0 &&
           std::abs(sums[0] / filled[0] - sums[1] / filled[1]) > kAlternatingShift;
}

/// Frames are drawn far more often than not with sides a whole multiple of this.
constexpr int kRoundSide = 8;

/// Whether the grid's cells have sides a whole multiple of 8 pixels.
bool roundSides(const GridParams& grid) {
    return static_cast<int>(grid.frameWidth) % kRoundSide == 0 &&
           static_cast<int>(grid.frameHeight) % kRoundSide == 0;
}

/// Whether content runs across a line between touching cells along an axis.
bool contentAcrossCells(const std::vector<int>& counts, const WholeCells& cells) {
    for (int i = 1; i < cells.count; ++i) {
        const auto line = static_cast<std::size_t>(cells.offset + i * cells.size);
        if (counts[line - 1] != 0 && counts[line] != 0) {
            return true;
        }
    }
    return false;
}

/// Touching cells along an axis whose content runs across the lines between them, merged in
/// groups of the fewest that hold their content whole, every group some of it and alike (not
/// moving back and forth from group to group): figures with bands of background above and
/// below them cut into strips. The cells themselves where no grouping fits.
WholeCells mergedOverCutContent(const std::vector<int>& counts, const WholeCells& cells) {
    if (cells.spacing != 0 || cells.count < 2 || !contentAcrossCells(counts, cells)) {
        return cells;
    }
    for (int group = 2; group < cells.count; ++group) {
        const WholeCells merged{cells.offset, cells.size * group, 0, cells.count / group};
        if (cells.count % group == 0 && !contentAcrossCells(counts, merged) &&
            everyCellFilled(counts, merged) && !alternatingMiddles(counts, merged)) {
            return merged;
        }
    }
    return cells;
}

/// The grid with its touching cells merged over the content they cut, as mergedOverCutContent does
/// along each axis; nothing where neither axis changes.
std::optional<GridParams> mergedCells(const ContentMask& mask, const GridParams& grid) {
    const WholeCells across = mergedOverCutContent(mask.columnCounts, columnsOf(grid));
    const WholeCells down = mergedOverCutContent(mask.rowCounts, rowsOf(grid));
    GridParams merged = withCells(grid, across, down);
    merged.columns = across.count;
    merged.rows = down.count;
    return merged == grid ? std::nullopt : std::optional(merged);
}

/// Whether the grid has one margin at every end of the sheet and gaps as wide between its
/// cells along both axes.
bool laidOutAllRound(const GridParams& grid, int width, int height) {
    const int margin = columnsOf(grid).offset;
    for (const auto& [cells, n] :
         {std::pair(columnsOf(grid), width), std::pair(rowsOf(grid), height)}) {
        if (cells.offset != margin || trailOf(cells, n) != margin ||
            (cells.count > 1 && cells.spacing != margin)) {
            return false;
        }
    }
    return true;
}

/// Whether two grids cut the sheet into the same cells: spacing along a single cell cuts nothing.
bool sameCells(GridParams a, GridParams b) {
    for (GridParams* grid : {&a, &b}) {
        if (grid->columns < 2) {
            grid->horizontalSpacing = 0;
        }
        if (grid->rows < 2) {
            grid->verticalSpacing = 0;
        }
    }
    return a == b;
}

} // namespace

std::optional<GridParams> laidOutReading(const ContentMask& mask, const GridParams& grid) {
    WholeCells across = columnsOf(grid);
    WholeCells down = rowsOf(grid);
    for (auto [shown, other, shownCounts, otherCounts] :
         {std::tuple(&across, &down, &mask.columnCounts, &mask.rowCounts),
          std::tuple(&down, &across, &mask.rowCounts, &mask.columnCounts)}) {
        const auto margin = layoutMargin(*shown, static_cast<int>(shownCounts->size()));
        if (!margin) {
            continue;
        }
        const auto grown = cellsOfLayout(*shownCounts, *margin, shown->count);
        if (!grown) {
            continue;
        }
        const auto filling = fillingCells(*otherCounts, *margin, other->count, grown->size);
        if (!filling) {
            continue;
        }
        *shown = *grown;
        *other = *filling;
        GridParams laidOut = withCells(grid, across, down);
        laidOut.columns = across.count;
        laidOut.rows = down.count;
        return laidOut;
    }
    return std::nullopt;
}

std::optional<GridParams> laidOutOtherReading(const ContentMask& mask, const GridParams& guess,
                                              const std::optional<GridParams>& other) {
    if (other && laidOutAllRound(*other, mask.width, mask.height)) {
        return std::nullopt;
    }
    // The layouts read from the other reading and from the guess, the guess's cells filling the
    // room it leaves for more and merged over the content they cut: the likeliest, the one whose
    // cells hold their content alike rather than moving it back and forth from cell to cell, then
    // the one whose cells have round sides, then the one of more cells (each keeps the content
    // whole); else the first.
    std::optional<GridParams> chosen;
    std::tuple<bool, bool, std::int64_t> chosenRank;
    const std::optional<GridParams> candidates[] = {
        other ? laidOutReading(mask, *other) : std::nullopt, laidOutReading(mask, guess),
        cellsIntoTheRoomLeft(guess, mask), mergedCells(mask, guess)};
    for (const auto& laidOut : candidates) {
        if (!laidOut || sameCells(*laidOut, guess) || (other && sameCells(*laidOut, *other))) {
            continue;
        }
        const auto rank = std::tuple(!alternatingMiddles(mask.columnCounts, columnsOf(*laidOut)) &&
                                         !alternatingMiddles(mask.rowCounts, rowsOf(*laidOut)),
                                     roundSides(*laidOut), laidOut->columns * laidOut->rows);
        if (!chosen || rank > chosenRank) {
            chosen = laidOut;
            chosenRank = rank;
        }
    }
    return chosen;
}

} // namespace tavrel
