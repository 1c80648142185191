#pragma once

// Room a sheet leaves for more cells than its content shows: frames that fade into the
// background, or grow from nothing, may fill cells the content mask sees as empty.

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>
#include <vector>

namespace tavrel {

/// Whether touching cells along an axis of n pixels leave room after the last for one or more
/// whole cells more, along the rows (alongX) or down a strip (a single cell across it): the
/// last frames of each row, or of the strip, may have faded out. (The last rows of a sheet of
/// several are left empty as often as not: frames fill it row by row.)
bool roomForMoreCells(const AxisGuess& cells, const AxisGuess& across, bool alongX, int n);

/// Whether the content along a single cell that is to span the whole axis is small (a quarter of
/// it or less) and keeps to one half of it: a frame sits across the middle of its cell, so the
/// other half may hold a frame too faint to tell from the background. counts are the content pixels
/// per line of the axis.
bool contentInOneHalf(const std::vector<int>& counts);

/// The grid with as many more touching cells as fit in the room after the last, along each
/// axis of the mask that leaves room for them, and a single column spanning the sheet whose
/// content keeps to one half of it cut in two; nothing where neither holds.
std::optional<GridParams> cellsIntoTheRoomLeft(const GridParams& grid, const ContentMask& mask);

} // namespace tavrel
