#pragma once

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// An atlas of sprites one to a tile, laid out from the sheet's corner in tiles of a round size
/// (a multiple of 8 or 10 pixels): the sprites keep off the lines between tiles, though a few
/// reach across, while they run across the tiles' middles. Along each axis the smallest such
/// tile the sheet's side is a whole number of, or, where the sprites show none along it and the
/// sheet is no longer than a tile may be (256 pixels), a single tile across the sheet; at least
/// two tiles along one axis and three holding content.
/// Nothing where the content runs across the tiles' borders as often as elsewhere, as a single
/// picture's does.
std::optional<GridParams> atlasTiles(const ContentMask& mask);

} // namespace tavrel
