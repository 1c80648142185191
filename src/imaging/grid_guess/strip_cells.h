#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

#include <optional>

namespace tavrel {

/// Cells along one axis (columns when alongX) that the whole sheet's counts do not show, read
/// strip by strip across the cells of the other axis instead: empty cells weaken the repetition
/// of the whole sheet's counts, not that of a full strip. The cells that at least two strips and
/// more than half of those with content apart show (the finer of two that agree as well); else
/// nothing. minLines is the fewest drawn lines taken for a grid.
std::optional<AxisGuess> stripCells(const ContentMask& mask, const AxisGuess& across, bool alongX,
                                    int minLines);

} // namespace tavrel
