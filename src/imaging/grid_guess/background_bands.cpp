#include "imaging/grid_guess/background_bands.h"

#include "imaging/grid_guess/whole_cells.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace tavrel {

namespace {

/// Margins this many pixels apart or fewer are alike: none, as a band one pixel high is a band.
constexpr int kMarginSlack = 0;

/// The margin after the last of count cells of size and spacing from offset along n pixels.
int trailOf(int offset, int size, int spacing, int count, int n) {
    return n - offset - count * size - (count - 1) * spacing;
}

using Cells = WholeCells;

/// Cells grown over a band: as the other axis's layout where every cell's old extent stays
/// inside its new one, or else by the difference of the margins at the wider one's end.
Cells grownOverTheBand(const Cells& cells, const Cells& other, int n) {
    const int pitch = cells.size + cells.spacing;
    if (other.count > 1 && cells.count > 1 && other.spacing < pitch) {
        const Cells laidOut{other.offset, pitch - other.spacing, other.spacing, cells.count};
        if (laidOut.offset <= cells.offset &&
            cells.offset + cells.size <= laidOut.offset + laidOut.size &&
            trailOf(laidOut.offset, laidOut.size, laidOut.spacing, laidOut.count, n) >= 0) {
            return laidOut;
        }
    }
    if (cells.count == 1) {
        return {other.offset, n - 2 * other.offset, 0, 1};
    }
    const int trail = trailOf(cells.offset, cells.size, cells.spacing, cells.count, n);
    const int band = std::min(cells.spacing, std::abs(trail - cells.offset));
    Cells grown{cells.offset, cells.size + band, cells.spacing - band, cells.count};
    if (cells.offset > trail) {
        grown.offset -= band;
    }
    return grown;
}

AxisGuess axisOf(const Cells& cells) {
    AxisGuess axis;
    axis.offset = cells.offset;
    axis.size = cells.size;
    axis.spacing = cells.spacing;
    axis.count = cells.count;
    return axis;
}

} // namespace

std::optional<std::pair<AxisGuess, AxisGuess>>
oneLayoutBothWays(const AxisGuess& cols, const AxisGuess& rows, int width, int height) {
    if (cols.count < 2 || rows.count < 2 || cols.lined || rows.lined) {
        return std::nullopt;
    }
    std::pair<AxisGuess, AxisGuess> laidOut(cols, rows);
    bool grown = false;
    for (auto [axis, other, n, otherN] : {std::tuple(&laidOut.first, &rows, width, height),
                                          std::tuple(&laidOut.second, &cols, height, width)}) {
        const int pitch = axis->size + axis->spacing;
        const int size = pitch - other->spacing;
        const int otherTrail =
            trailOf(other->offset, other->size, other->spacing, other->count, otherN);
        if (std::abs(other->offset - otherTrail) > kMarginSlack || size <= axis->size ||
            other->offset > axis->offset || axis->offset + axis->size > other->offset + size ||
            trailOf(other->offset, size, other->spacing, axis->count, n) != other->offset) {
            continue;
        }
        axis->offset = other->offset;
        axis->size = size;
        axis->spacing = other->spacing;
        grown = true;
    }
    return grown ? std::optional(laidOut) : std::nullopt;
}

std::optional<std::pair<AxisGuess, AxisGuess>>
oneMarginAllRound(const AxisGuess& cols, const AxisGuess& rows, int width, int height) {
    std::pair<AxisGuess, AxisGuess> laidOut(cols, rows);
    for (auto [axis, single, n, singleN] :
         {std::tuple(&laidOut.first, &laidOut.second, width, height),
          std::tuple(&laidOut.second, &laidOut.first, height, width)}) {
        // The single cell's margins, a pixel apart where its content misses a line at one end.
        const int singleTrail = singleN - single->offset - single->size;
        const int margin = std::min(single->offset, singleTrail);
        if (axis->count < 2 || axis->lined || axis->spacing <= margin || single->count != 1 ||
            single->bordered || margin <= 0 || std::abs(single->offset - singleTrail) > 1 ||
            axis->offset <= margin) {
            continue;
        }
        // Cells of the pitch less the margin, as far apart as the margin, fill the sheet.
        const int pitch = axis->size + axis->spacing;
        const int size = pitch - margin;
        if (margin + axis->count * pitch != n || axis->offset + axis->size > margin + size) {
            continue;
        }
        axis->offset = margin;
        axis->size = size;
        axis->spacing = margin;
        single->offset = margin;
        single->size = singleN - 2 * margin;
        return laidOut;
    }
    return std::nullopt;
}

bool bandAtOneEnd(const AxisGuess& cells, int n) {
    if (cells.count < 2 || cells.spacing <= 0 || cells.lined) {
        return false;
    }
    const int trail = trailOf(cells.offset, cells.size, cells.spacing, cells.count, n);
    const int apart = std::abs(cells.offset - trail);
    // Margins are left wider at the sheet's start than at its end only by the first frames
    // starting late in their cells, as small sprites or ones growing from nothing do.
    const bool lateStart = cells.offset > trail && apart < cells.size + cells.spacing;
    return apart > kMarginSlack && (apart <= cells.spacing || lateStart);
}

bool bandsBeyondTheMargin(const AxisGuess& single, const AxisGuess& other, int n) {
    const int trail = n - single.offset - single.size;
    return single.count == 1 && other.count > 1 && other.offset > 0 && !single.bordered &&
           std::min(single.offset, trail) > 2 * other.offset;
}

std::optional<GridParams> cellsOverTheBands(const ContentMask& mask, const GridParams& grid) {
    Cells across = columnsOf(grid);
    Cells down = rowsOf(grid);
    const Cells oldAcross = across;
    const Cells oldDown = down;
    bool grown = false;
    for (auto [cells, other, n] :
         {std::tuple(&across, &oldDown, mask.width), std::tuple(&down, &oldAcross, mask.height)}) {
        const AxisGuess axis = axisOf(*cells);
        if (bandAtOneEnd(axis, n) || bandsBeyondTheMargin(axis, axisOf(*other), n)) {
            *cells = grownOverTheBand(*cells, *other, n);
            grown = true;
        }
    }
    if (!grown) {
        return std::nullopt;
    }
    return withCells(grid, across, down);
}

} // namespace tavrel
