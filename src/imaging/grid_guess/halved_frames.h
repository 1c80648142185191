#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

#include <optional>

namespace tavrel {

/// Touching cells along one axis (columns when alongX) that may be halves of frames twice their
/// size: every other cell looks alike, while neighbouring cells, the two halves of one frame, do
/// not, as the top and bottom of a cross repeat each other's outline but not their pixels. The
/// cells of the whole frames, or nothing when neighbouring cells look as alike as every other.
std::optional<AxisGuess> wholeFrames(const ContentMask& mask, const AxisGuess& cols,
                                     const AxisGuess& rows, bool alongX);

} // namespace tavrel
