#pragma once

// Isometric tiles in tall cells: each cell's picture narrows to a point at its bottom edge (the
// ground diamond's lowest corner) where the next row's picture starts from a point or from
// nothing, so the rows' edges show as lines holding almost no content, whatever the height of
// the blocks standing on the diamonds.

#include "imaging/grid_guess/content_mask.h"
#include "model/frame_grid.h"

#include <optional>

namespace tavrel {

/// The grid with touching rows as tall as the shortest pitch whose every row ends, as the sheet
/// does, in a line holding only the tips of its pictures: content about the middle of each
/// column's cell, in most of them, for grid's columns or columns twice or half as wide (which
/// the grid then takes). Nothing where no such pitch shows, where it is grid's own or a whole
/// number of grid's rows some of which end in tips too (the others may hold pictures with no
/// tips, such as parts of diamonds), or where grid's cells are not touching cells from the
/// sheet's corner.
std::optional<GridParams> rowsOfPointedPictures(const ContentMask& mask, const GridParams& grid);

} // namespace tavrel
