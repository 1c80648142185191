#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// A sheet of two to six squares side by side or one above the other, such as a thing and its
/// wrecked state or the puffs of an explosion, with background (or no more than faint dust or a
/// shadow's edge) along the lines near those between them and content in each: as many cells,
/// however unlike the pictures are. Nothing on other sheets.
std::optional<GridParams> squaresInARow(const ContentMask& mask);

} // namespace tavrel
