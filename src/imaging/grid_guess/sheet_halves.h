#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

namespace tavrel {

/// Whether only the sheet's size shows the cells: two touching cells, the whole grid, each
/// holding a picture with background all round it along the axis they share, so that nothing
/// marks where one cell ends and the other starts but the middle of the sheet.
bool halvesOfTheSheetOnly(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows);

} // namespace tavrel
