#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

namespace tavrel {

/// Whether the cells of a strip hold unlike things: one picture in most of them, several side by
/// side in some, each at least a third of the cell across and parted from the next by
/// background; those cells hold no frame like the others'.
bool mixedCells(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows);

} // namespace tavrel
