#pragma once

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/grid_guess/content_mask.h"

namespace tavrel {

/// Whether touching cells along a strip may be parts of one picture whose parts repeat, such as
/// the rungs of a ladder: the content runs on unbroken across every line between the cells, as
/// wide there as on either side, and only the picture's two ends narrow, where the strip's first
/// and last cells close it. Frames each end on their own; a picture ends only once.
bool unbrokenPicture(const ContentMask& mask, const AxisGuess& cols, const AxisGuess& rows);

} // namespace tavrel
