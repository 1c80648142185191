#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// A sheet of two squares side by side or one above the other, such as a thing and its wrecked
/// state, with background along the line between them and content in each: two cells, however
/// unlike the two pictures are. Nothing on other sheets.
std::optional<GridParams> squarePair(const ContentMask& mask);

} // namespace tavrel
