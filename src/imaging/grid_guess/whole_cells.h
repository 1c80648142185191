#pragma once

// A grid's cells along one axis in whole pixels, for the stages that read another grid from the
// one found.

#include "model/frame_grid.h"

namespace tavrel {

/// Cells along one axis in whole pixels.
struct WholeCells {
    int offset;
    int size;
    int spacing;
    int count;
};

/// The grid's columns.
inline WholeCells columnsOf(const GridParams& grid) {
    return {static_cast<int>(grid.sheetOffsetX), static_cast<int>(grid.frameWidth),
            static_cast<int>(grid.horizontalSpacing), static_cast<int>(grid.columns)};
}

/// The grid's rows.
inline WholeCells rowsOf(const GridParams& grid) {
    return {static_cast<int>(grid.sheetOffsetY), static_cast<int>(grid.frameHeight),
            static_cast<int>(grid.verticalSpacing), static_cast<int>(grid.rows)};
}

/// The grid with the offset, size and spacing of across and down (its counts kept).
inline GridParams withCells(GridParams grid, const WholeCells& across, const WholeCells& down) {
    grid.sheetOffsetX = across.offset;
    grid.frameWidth = across.size;
    grid.horizontalSpacing = across.spacing;
    grid.sheetOffsetY = down.offset;
    grid.frameHeight = down.size;
    grid.verticalSpacing = down.spacing;
    return grid;
}

} // namespace tavrel
