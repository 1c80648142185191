#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// A strip whose pieces of content, parted by background, all start and end on multiples of
/// one length that divides the strip (or a pixel inside), as tiles laid out in a row with some
/// left empty are: at least three pieces, one of them a single cell long, each longer piece
/// thinning out to next to nothing at every multiple inside it, where the outlines
/// of touching tiles meet, and at least one cell empty. The cells of that length, empty ones
/// included; nothing on other sheets.
std::optional<GridParams> cellsOfAlignedPieces(const ContentMask& mask);

} // namespace tavrel
